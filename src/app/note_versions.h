#pragma once

#include <QList>

#include <cstdint>
#include <map>
#include <vector>

#include "core/machine_identity.h"
#include "records/data_file.h"
#include "records/identity_merge.h"
#include "records/note_version.h"

class QObject;
class TfrmPostit;

// Each note's identity and version, and the record it is written with. Only the user makes
// versions: a part that changed on the screen since the program last put the note there is
// versioned for this machine and taken into the record; what the program itself did (pulled
// the note onto a smaller screen, a picture missing here) changes the window, not the record,
// so a note nobody touched is written back as it came.
class NoteVersions {
  public:
    explicit NoteVersions(MachineId machine) : machine_(machine) {}
    ~NoteVersions();
    NoteVersions(const NoteVersions&) = delete;
    NoteVersions& operator=(const NoteVersions&) = delete;

    MachineId machine() const { return machine_; }

    // The program has put note on the screen from as (a loaded or merged note).
    void Arrived(const TfrmPostit& note, VersionedNote as);
    // The program itself moved or resized note: the user's changes before are kept, this not.
    void Adjusted(const TfrmPostit& note);
    // Something of note may have changed; looked at when the note is next asked for.
    void Changed(const QObject* note);
    // The note left the screen; peeled: it is kept as a tombstone.
    void Left(const QObject* note, bool peeled);

    // The note as it is to be written. A note the program did not put there (a new note, a
    // copy, one restored from the history) gets a new identity and a version of every part.
    const VersionedNote& Current(const TfrmPostit& note);
    // The same without the record, whose lines need not be read back for it.
    const NoteState& State(const TfrmPostit& note) { return EntryOf(note).written.state; }
    // Each change of the record a note is written with gives it a revision no other record of
    // the run has: a record text made of one revision serves only that one.
    std::uint64_t Revision(const TfrmPostit& note) { return EntryOf(note).revision; }
    // The record of revision is written as text (AppendNoteRecord's): where that text gives its
    // lines back as they are, they are read from it when the record is next asked for, not kept
    // beside it (a big note's lines would be its largest copy but one).
    void Written(const QObject* note, std::uint64_t revision, DataText::Piece text);
    // The notes in the given order, with the tombstones.
    NoteSide Side(const QList<TfrmPostit*>& notes);

    const std::vector<Tombstone>& tombstones() const { return tombstones_; }
    void SetTombstones(std::vector<Tombstone> tombstones) { tombstones_ = std::move(tombstones); }

    // The registry that ProgramAdjusted tells, while it lives.
    static NoteVersions* Active();

  private:
    struct Entry {
        VersionedNote written;  // the record and state the file gets
        PartPrints shown{};     // the window as the program last left it: a big note's text
                                // is not kept a second time for the comparison
        bool pending = false;
        std::uint64_t revision = 0;
        DataText::Piece linesIn;  // while set, written.record's lines are read back from it
        std::size_t lineCount = 0;
    };
    Entry& EntryOf(const TfrmPostit& note);
    static void GiveLinesBack(Entry& entry);

    MachineId machine_;
    std::map<const QObject*, Entry> entries_;
    std::uint64_t revisions_ = 0;
    std::vector<Tombstone> tombstones_;
};

// The window's note as a versioned note: its record and the wraps its lines were laid out with.
VersionedNote ShownNote(const TfrmPostit& note);

// The program moved note on its own (onto the screens): no version.
void ProgramAdjusted(const TfrmPostit& note);
