#pragma once

// A top-level window of the program made straight from QWidget (a note, the title window) is a
// window to a screen reader, named as the window names itself; the toolkit would make it a
// nameless "filler". Works from the first call on.
void PresentWindowsToScreenReaders();
