/*
 * Keeps, beside the windows, the record and version that the data file gets for a note, and works
 * out late what the user changed. Changed only marks an entry; EntryOf, which Current, State,
 * Revision and Adjusted go through, compares the window's prints with those last seen and bumps
 * the versions of the parts that differ. A big note's lines can live solely in its written text:
 * Written drops them from the record, and GiveLinesBack must run before the whole record is read.
 */
#include "app/note_versions.h"

#include "note/postit_window.h"

namespace {

// Set by Arrived and EntryOf, so it is the registry used last.
NoteVersions* active = nullptr;

// The breaks between display lines that the layout made: no line end lies between them.
std::vector<std::size_t> WrapsOf(const DisplayLinesCache::LinePlaces& places) {
    std::vector<std::size_t> wraps;
    for (qsizetype i = 0; i + 1 < places.size(); ++i) {
        const DisplayLinesCache::Line line = places.at(i);
        // With lines at 0 (length 5), 5 (length 3) and 9 (length 2), 0 + 5 meets the next start,
        // so 0 is a wrap; 5 + 3 = 8 falls short of 9, where a line end lies, so the result is {0}.
        if (line.start + line.length == places.at(i + 1).start) {
            wraps.push_back(static_cast<std::size_t>(i));
        }
    }
    return wraps;
}

// What the window's draft would print, without its lines laid out: a big note's layout may
// still be under way.
PartPrints PrintsOfWindow(const TfrmPostit& note) {
    const QString& text = note.LaidOutText();
    return PrintsOf(note.Fields(),
                    std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()),
                                        std::size_t(text.size())));
}

}  // namespace

VersionedNote ShownNote(const TfrmPostit& note) {
    VersionedNote shown;
    shown.record = note.Draft().ToRecord();
    shown.state.wraps = WrapsOf(note.TextLinePlaces());
    return shown;
}

NoteVersions::~NoteVersions() {
    // Another registry may have become the active one since; it must stay.
    if (active == this) {
        active = nullptr;
    }
}

NoteVersions* NoteVersions::Active() {
    return active;
}

void NoteVersions::Arrived(const TfrmPostit& note, VersionedNote as) {
    active = this;
    const auto [found, made] = entries_.try_emplace(&note);
    Entry& entry = found->second;
    // Must come before the comparison below: a record whose lines were dropped would differ from
    // an equal one and get a needless new revision.
    GiveLinesBack(entry);
    if (made || entry.written.record != as.record) {
        entry.revision = ++revisions_;
    }
    entry.written = std::move(as);
    entry.shown = PrintsOfWindow(note);
    entry.pending = false;
}

void NoteVersions::Adjusted(const TfrmPostit& note) {
    EntryOf(note);
    // The user's changes were taken above; what the program did now only shows.
    Entry& entry = entries_[&note];
    // Later changes are measured against the window as it stands now.
    entry.shown = PrintsOfWindow(note);
}

void NoteVersions::Changed(const QObject* note) {
    if (const auto found = entries_.find(note); found != entries_.end()) {
        found->second.pending = true;
    }
}

void NoteVersions::Left(const QObject* note, bool peeled) {
    const auto found = entries_.find(note);
    // A note that never got an entry has no identity, so there is nothing to keep as a tombstone.
    if (found == entries_.end()) {
        return;
    }
    if (peeled) {
        // The hash below covers the record, so its lines must be back. The window itself is not
        // read here, as it may be half destroyed.
        GiveLinesBack(found->second);
        const VersionedNote& gone = found->second.written;
        tombstones_ = UnitedTombstones(
            tombstones_, {{gone.state.id, gone.state.version, RecordHash(gone.record)}});
    }
    entries_.erase(found);
}

NoteVersions::Entry& NoteVersions::EntryOf(const TfrmPostit& note) {
    active = this;
    auto found = entries_.find(&note);
    if (found == entries_.end()) {
        Entry entry;
        entry.written = ShownNote(note);
        entry.shown = PrintsOfWindow(note);
        entry.written.state.id = NewNoteId();
        entry.revision = ++revisions_;
        for (const NotePart part : kAllNoteParts) {
            entry.written.state.version[part].Bump(machine_);
        }
        return entries_.emplace(&note, std::move(entry)).first->second;
    }
    Entry& entry = found->second;
    // The mark only asks for a look; the prints decide. A note moved away and back between two
    // looks gets no new version.
    if (entry.pending) {
        entry.pending = false;
        // The record of the note is made only when a part changed, and its lines only when its
        // text did: a big note moved is not laid out for it.
        const PartPrints prints = PrintsOfWindow(note);
        std::optional<VersionedNote> fields;
        std::optional<VersionedNote> shown;
        for (const NotePart part : kAllNoteParts) {
            if (prints[static_cast<std::size_t>(part)] !=
                entry.shown[static_cast<std::size_t>(part)]) {
                if (part == NotePart::kText && !shown) {
                    shown = ShownNote(note);
                } else if (part != NotePart::kText && !fields) {
                    fields = VersionedNote{note.Fields(), {}};
                }
                // Bumped on a copy and stored after TakePart, so the new version follows this
                // note's old one whatever TakePart writes into the state.
                VersionVector version = entry.written.state.version[part];
                version.Bump(machine_);
                if (part == NotePart::kText) {
                    entry.linesIn.reset();  // replaced
                    TakePart(part, entry.written, std::move(*shown));
                } else {
                    TakePart(part, entry.written, *fields);
                }
                entry.written.state.version[part] = std::move(version);
            }
        }
        // An optional that was moved from still counts as set, so a text change is seen here too.
        if (shown || fields) {
            entry.revision = ++revisions_;
        }
        entry.shown = prints;
    }
    return entry;
}

const VersionedNote& NoteVersions::Current(const TfrmPostit& note) {
    Entry& entry = EntryOf(note);
    GiveLinesBack(entry);
    // Other notes joining do not move a std::map entry, so the reference lasts until Left erases
    // it; a later Written may still empty its lines.
    return entry.written;
}

void NoteVersions::Written(const QObject* note, std::uint64_t revision, DataText::Piece text) {
    // A text made from an older revision no longer matches the record, so dropping the lines for
    // it would lose the newer ones.
    const auto found = entries_.find(note);
    if (found == entries_.end() || found->second.revision != revision || !text ||
        found->second.linesIn) {
        return;
    }
    Entry& entry = found->second;
    if (!StoresLinesAsTheyAre(entry.written.record)) {
        return;
    }
    // The count is needed to read the lines back, so it is taken before they go. Swapping with an
    // empty vector also frees the memory, which clear() would keep.
    entry.lineCount = entry.written.record.lines.size();
    std::vector<std::string>().swap(entry.written.record.lines);
    entry.linesIn = std::move(text);
}

void NoteVersions::GiveLinesBack(Entry& entry) {
    if (entry.linesIn) {
        entry.written.record.lines = LinesOfRecordText(*entry.linesIn, entry.lineCount);
        entry.linesIn.reset();
    }
}

NoteSide NoteVersions::Side(const QList<TfrmPostit*>& notes) {
    NoteSide side;
    side.tombstones = tombstones_;
    for (const TfrmPostit* note : notes) {
        side.notes.push_back(Current(*note));
    }
    return side;
}

void ProgramAdjusted(const TfrmPostit& note) {
    if (active != nullptr) {
        active->Adjusted(note);
    }
}
