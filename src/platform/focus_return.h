#pragma once

class QObject;

// When a window of the program that had the keyboard closes (a dialog, the help window, a box,
// a note peeled off), the program gives the keyboard back itself: to the window it was opened
// from, or, when that one is gone, to the form used last. Some window managers give it to nobody,
// and with none it falls to the root window. Watches every window of the application from the
// first call on; `owner` keeps the watcher.
void ReturnKeyboardOnClose(QObject* owner);
