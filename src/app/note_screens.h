#pragma once

// Brings every note that no monitor shows onto the nearest one (size kept); notes on a monitor,
// even partly, stay. Run after the start-up load and whenever the monitors change; a note that
// moves tells the store, so the data file keeps the new place.
void BringNotesOntoScreens();
