#include "records/identity_merge.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "core/bytes_hash.h"

namespace {

bool Higher(NotePart part, const VersionedNote& a, const VersionedNote& b) {
    const auto byVersion = FixedOrder(a.state.version[part], b.state.version[part]);
    return byVersion > 0 || (byVersion == 0 && PartContentOrder(part, a, b) > 0);
}

// What the other side's part does to ours: take it, join the versions, keep ours, or (text only)
// keep both.
enum class PartOutcome { kKeep, kTake, kJoin, kBoth };

PartOutcome Resolve(NotePart part, const VersionedNote& o, const VersionedNote& t) {
    const bool same = SamePart(part, o, t);
    switch (CompareVersions(o.state.version[part], t.state.version[part])) {
        case Causality::kNewer:
            return PartOutcome::kKeep;
        case Causality::kOlder:
            return PartOutcome::kTake;
        case Causality::kSame:
            return !same && Higher(part, t, o) ? PartOutcome::kTake : PartOutcome::kKeep;
        case Causality::kConcurrent:
            if (same) {
                return PartOutcome::kJoin;
            }
            if (part == NotePart::kText) {
                return PartOutcome::kBoth;
            }
            return Higher(part, t, o) ? PartOutcome::kTake : PartOutcome::kKeep;
    }
    return PartOutcome::kKeep;
}

// The first machine whose changes of the loser's text the kept text lacks: the line of typing
// the split-off note continues, the same for every later round of the same two lines.
MachineId LineOf(const VersionVector& loser, const VersionVector& kept) {
    for (const auto& [machine, count] : loser.entries()) {
        if (count > kept.Of(machine)) {
            return machine;
        }
    }
    return 0;
}

VersionedNote SplitOff(const VersionedNote& kept, const VersionedNote& loser) {
    VersionedNote note = loser;
    const VersionVector& text = loser.state.version[NotePart::kText];
    note.state.id =
        ConflictNoteId(kept.state.id, LineOf(text, kept.state.version[NotePart::kText]), text);
    note.record.left += kConflictOffset;
    note.record.top += kConflictOffset;
    return note;
}

struct NotePair {
    VersionedNote kept;
    std::optional<VersionedNote> extra;
    // The extra note holds our text: the window being typed in goes on with it there.
    bool oursSplitOff = false;
};

// The same on every machine: which side's window shows which note is left to the caller.
NotePair MergeNote(const VersionedNote& o, const VersionedNote& t) {
    NotePair merged{o, std::nullopt};
    for (const NotePart part : {NotePart::kPlace, NotePart::kLook, NotePart::kFlags}) {
        switch (Resolve(part, o, t)) {
            case PartOutcome::kTake:
                TakePart(part, merged.kept, t);
                break;
            case PartOutcome::kJoin:
                merged.kept.state.version[part] =
                    VersionVector::Join(o.state.version[part], t.state.version[part]);
                break;
            default:
                break;
        }
    }
    switch (Resolve(NotePart::kText, o, t)) {
        case PartOutcome::kBoth: {
            merged.oursSplitOff = Higher(NotePart::kText, t, o);
            if (merged.oursSplitOff) {
                TakePart(NotePart::kText, merged.kept, t);
            }
            merged.extra = SplitOff(merged.kept, merged.oursSplitOff ? o : t);
            break;
        }
        case PartOutcome::kTake:
            TakePart(NotePart::kText, merged.kept, t);
            break;
        case PartOutcome::kJoin:
            merged.kept.state.version[NotePart::kText] = VersionVector::Join(
                o.state.version[NotePart::kText], t.state.version[NotePart::kText]);
            break;
        case PartOutcome::kKeep:
            break;
    }
    return merged;
}

using IdIndex = std::map<NoteId, std::size_t>;

IdIndex NoteIndex(const std::vector<VersionedNote>& notes) {
    IdIndex index;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        index.emplace(notes[i].state.id, i);
    }
    return index;
}

IdIndex TombstoneIndex(const std::vector<Tombstone>& tombstones) {
    IdIndex index;
    for (std::size_t i = 0; i < tombstones.size(); ++i) {
        index.emplace(tombstones[i].id, i);
    }
    return index;
}

// Notes without a version that the other side does not know by identity take the identity of
// the note there that holds the same record, else the same text; between two such notes the
// smaller identity, so both sides choose alike. Those equal to a peeled note there are dropped.
std::vector<bool> PairByContent(std::vector<VersionedNote>& side,
                                const std::vector<VersionedNote>& other,
                                const std::vector<Tombstone>& otherTombstones) {
    const IdIndex sideIds = NoteIndex(side);
    IdIndex otherIds = NoteIndex(other);
    const IdIndex otherTombs = TombstoneIndex(otherTombstones);
    std::set<std::uint64_t> peeledHashes;
    for (const Tombstone& tombstone : otherTombstones) {
        peeledHashes.insert(tombstone.contentHash);
    }
    std::vector<bool> otherTaken(other.size(), false);
    for (std::size_t j = 0; j < other.size(); ++j) {
        otherTaken[j] = sideIds.contains(other[j].state.id);
    }
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < side.size(); ++i) {
        const NoteState& state = side[i].state;
        if (state.version.Unversioned() && !otherIds.contains(state.id) &&
            !otherTombs.contains(state.id)) {
            open.push_back(i);
        }
    }
    std::vector<bool> dropped(side.size(), false);
    for (const bool byRecord : {true, false}) {
        for (const std::size_t i : open) {
            if (dropped[i] || otherIds.contains(side[i].state.id)) {
                continue;
            }
            const std::uint64_t hash = RecordHash(side[i].record);
            for (std::size_t j = 0; j < other.size(); ++j) {
                const bool same = byRecord ? RecordHash(other[j].record) == hash
                                           : other[j].record.lines == side[i].record.lines;
                if (otherTaken[j] || !same) {
                    continue;
                }
                otherTaken[j] = true;
                const NoteId& theirs = other[j].state.id;
                if (!other[j].state.version.Unversioned() || theirs < side[i].state.id) {
                    side[i].state.id = theirs;
                }
                otherIds.emplace(side[i].state.id, j);
                break;
            }
            if (byRecord && !otherIds.contains(side[i].state.id) && peeledHashes.contains(hash)) {
                dropped[i] = true;
            }
        }
    }
    return dropped;
}

// The notes not dropped, with their places in notes.
std::vector<std::size_t> Kept(std::vector<VersionedNote>& notes, const std::vector<bool>& dropped) {
    std::vector<std::size_t> places;
    std::vector<VersionedNote> kept;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (!dropped[i]) {
            places.push_back(i);
            kept.push_back(std::move(notes[i]));
        }
    }
    notes = std::move(kept);
    return places;
}

// The note other's side does not have by identity: gone when the other side peeled a version
// that knows all of it.
bool PeeledBy(const VersionedNote& note, const IdIndex& tombs,
              const std::vector<Tombstone>& tombstones) {
    const auto found = tombs.find(note.state.id);
    return found != tombs.end() &&
           note.state.version.DominatedBy(tombstones[found->second].version);
}

std::tuple<std::uint64_t, NoteId> TombstoneKey(const Tombstone& t) {
    return {t.version.Sum(), t.id};
}

}  // namespace

NoteSide SideOf(const std::vector<NoteRecord>& records, const NoteIdentities& identities) {
    NoteSide side;
    side.tombstones = identities.tombstones;
    for (std::size_t i = 0; i < records.size() && i < identities.notes.size(); ++i) {
        side.notes.push_back({records[i], identities.notes[i]});
    }
    return side;
}

NoteSide IdentityMerge::Side() const {
    NoteSide side;
    side.tombstones = tombstones;
    for (const IdentityMergedNote& merged : notes) {
        side.notes.push_back(merged.note);
    }
    return side;
}

NoteId ConflictNoteId(NoteId id, MachineId line, const VersionVector& text) {
    // The other machines' changes the line started from; the line's own count moves on.
    BytesHash hash;
    for (const auto& [machine, count] : text.entries()) {
        if (machine != line) {
            hash.AddWord(machine);
            hash.AddWord(count);
        }
    }
    return DerivedNoteId("conflict", {id.high, id.low, line, hash.Value()});
}

std::vector<Tombstone> UnitedTombstones(const std::vector<Tombstone>& a,
                                        const std::vector<Tombstone>& b) {
    std::map<NoteId, Tombstone> byId;
    for (const std::vector<Tombstone>* list : {&a, &b}) {
        for (const Tombstone& tombstone : *list) {
            auto [it, added] = byId.emplace(tombstone.id, tombstone);
            if (added) {
                continue;
            }
            Tombstone& kept = it->second;
            // The content of the later peel, the version of both.
            if (std::tuple(tombstone.version.Sum(), tombstone.contentHash) >
                std::tuple(kept.version.Sum(), kept.contentHash)) {
                kept.contentHash = tombstone.contentHash;
            }
            for (std::size_t p = 0; p < kNoteParts; ++p) {
                kept.version.parts[p] =
                    VersionVector::Join(kept.version.parts[p], tombstone.version.parts[p]);
            }
        }
    }
    std::vector<Tombstone> united;
    united.reserve(byId.size());
    for (auto& [id, tombstone] : byId) {
        united.push_back(std::move(tombstone));
    }
    // Newest first by the changes they know, which never go back: one order on every machine.
    std::sort(united.begin(), united.end(), [](const Tombstone& x, const Tombstone& y) {
        return TombstoneKey(x) > TombstoneKey(y);
    });
    if (united.size() > kMaxTombstones) {
        united.resize(kMaxTombstones);
    }
    return united;
}

IdentityMerge MergeByIdentity(const NoteSide& oursSide, const NoteSide& theirsSide,
                              std::optional<std::size_t> editing) {
    std::vector<VersionedNote> ours = oursSide.notes;
    std::vector<VersionedNote> theirs = theirsSide.notes;
    const std::vector<bool> oursDropped = PairByContent(ours, theirs, theirsSide.tombstones);
    const std::vector<bool> theirsDropped = PairByContent(theirs, ours, oursSide.tombstones);
    const std::vector<std::size_t> oursIndex = Kept(ours, oursDropped);
    Kept(theirs, theirsDropped);
    const IdIndex theirsIds = NoteIndex(theirs);
    const IdIndex oursTombs = TombstoneIndex(oursSide.tombstones);
    const IdIndex theirsTombs = TombstoneIndex(theirsSide.tombstones);

    IdentityMerge result;
    std::vector<bool> theirsTaken(theirs.size(), false);
    std::set<NoteId> resurrected;
    std::vector<VersionedNote> extras;
    for (std::size_t k = 0; k < ours.size(); ++k) {
        const VersionedNote& o = ours[k];
        const std::size_t i = oursIndex[k];
        const bool typing = editing && *editing == i;
        if (const auto found = theirsIds.find(o.state.id); found != theirsIds.end()) {
            theirsTaken[found->second] = true;
            NotePair pair = MergeNote(o, theirs[found->second]);
            // The window being typed in keeps its text under the caret: where the other text
            // keeps the identity, that window shows the note split off with ours.
            const bool moveWindow = typing && pair.oursSplitOff;
            result.notes.push_back(
                {std::move(pair.kept), moveWindow ? std::nullopt : std::optional(i)});
            if (pair.extra) {
                result.notes.push_back(
                    {std::move(*pair.extra), moveWindow ? std::optional(i) : std::nullopt});
            }
            continue;
        }
        if (!typing && PeeledBy(o, theirsTombs, theirsSide.tombstones)) {
            continue;
        }
        if (theirsTombs.contains(o.state.id)) {
            resurrected.insert(o.state.id);
        }
        result.notes.push_back({o, i});
    }
    for (std::size_t j = 0; j < theirs.size(); ++j) {
        if (theirsTaken[j] || PeeledBy(theirs[j], oursTombs, oursSide.tombstones)) {
            continue;
        }
        if (oursTombs.contains(theirs[j].state.id)) {
            resurrected.insert(theirs[j].state.id);
        }
        result.notes.push_back({theirs[j], std::nullopt});
    }

    // A split-off note that one side already holds is that note: merged into one, and where
    // both went on typing in it, its own conflict keeps both again.
    std::map<NoteId, std::size_t> seen;
    std::vector<IdentityMergedNote> notes;
    for (std::size_t k = 0; k < result.notes.size(); ++k) {
        IdentityMergedNote merged = std::move(result.notes[k]);
        const auto found = seen.find(merged.note.state.id);
        if (found == seen.end()) {
            const bool typing = editing && merged.ours == editing;
            if (!typing && (PeeledBy(merged.note, oursTombs, oursSide.tombstones) ||
                            PeeledBy(merged.note, theirsTombs, theirsSide.tombstones))) {
                continue;
            }
            seen.emplace(merged.note.state.id, notes.size());
            notes.push_back(std::move(merged));
            continue;
        }
        IdentityMergedNote& first = notes[found->second];
        NotePair pair = MergeNote(first.note, merged.note);
        first.note = std::move(pair.kept);
        std::optional<std::size_t> spare;
        if (!first.ours) {
            first.ours = merged.ours;
        } else {
            spare = merged.ours;
        }
        if (pair.extra) {
            result.notes.push_back({std::move(*pair.extra), spare});
        }
    }
    result.notes = std::move(notes);

    // Each split-off note not already held by a side is one conflict.
    const IdIndex oursIds = NoteIndex(ours);
    for (const IdentityMergedNote& merged : result.notes) {
        const NoteId& id = merged.note.state.id;
        if (!oursIds.contains(id) && !theirsIds.contains(id)) {
            ++result.conflicts;
        }
    }
    result.conflicts += resurrected.size();

    std::vector<Tombstone> tombstones =
        UnitedTombstones(oursSide.tombstones, theirsSide.tombstones);
    std::erase_if(tombstones, [&](const Tombstone& t) { return seen.contains(t.id); });
    result.tombstones = std::move(tombstones);
    return result;
}

namespace {

// Every tombstone of merged is on disk as it is.
bool NoTombstoneLacking(const std::vector<Tombstone>& onDisk,
                        const std::vector<Tombstone>& merged) {
    const IdIndex diskTombs = TombstoneIndex(onDisk);
    for (const Tombstone& tombstone : merged) {
        const auto found = diskTombs.find(tombstone.id);
        if (found == diskTombs.end() || !(onDisk[found->second] == tombstone)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool NothingToWrite(const NoteSide& onDisk, const NoteSide& merged) {
    if (onDisk.notes.size() != merged.notes.size()) {
        return false;
    }
    const IdIndex diskIds = NoteIndex(onDisk.notes);
    for (const VersionedNote& note : merged.notes) {
        const auto found = diskIds.find(note.state.id);
        if (found == diskIds.end() || !(onDisk.notes[found->second] == note)) {
            return false;
        }
    }
    return NoTombstoneLacking(onDisk.tombstones, merged.tombstones);
}

FileNotes FileNotesOf(const std::vector<std::uint64_t>& recordHashes,
                      const NoteIdentities& identities) {
    FileNotes notes;
    notes.tombstones = identities.tombstones;
    for (std::size_t i = 0; i < recordHashes.size() && i < identities.notes.size(); ++i) {
        notes.notes.emplace_back(recordHashes[i], identities.notes[i]);
    }
    // The order of the notes is this machine's own.
    std::sort(notes.notes.begin(), notes.notes.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second.id, a.first) < std::tie(b.second.id, b.first);
    });
    return notes;
}

bool NothingToWrite(const FileNotes& onDisk, const FileNotes& now) {
    return onDisk.notes == now.notes && NoTombstoneLacking(onDisk.tombstones, now.tombstones);
}
