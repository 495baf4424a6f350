#pragma once

#include <QString>

#include "records/note_look.h"
#include "records/note_record.h"

class TfrmPostit;

// What a note's record holds, taken from the window.
NoteLook LookOf(const TfrmPostit& note);
NoteRecord ToRecord(const TfrmPostit& note);

// Loads the picture at path; on failure warns with the path and leaves the note without one.
void LoadPicture(TfrmPostit& note, const QString& path);
