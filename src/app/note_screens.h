#pragma once

// Brings every note that no monitor shows onto the nearest one (size kept); notes on a monitor,
// even partly, stay. Run after the start-up load and whenever the monitors change; a note that
// moves is no change of the user's: the data file keeps its place.
void BringNotesOntoScreens();
