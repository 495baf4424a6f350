/*
 * Merges two sets of note records against the base they last shared. Records carry no identity, so
 * both sides are first paired with the base by MatchNotes, which takes exact equals first and then
 * the best likeness scores. MergeNotes then settles each base note from who changed or dropped it,
 * and pairs the notes new on both sides the same way. Results collect in one slot per note of
 * theirs, with a separate list for notes only ours keeps, and are joined at the end so that
 * theirs' order leads.
 */
#include "records/note_merge.h"

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>

namespace {

// Equal records must hash alike, so only fields that operator== compares may go in here. The font
// style is left out, which is harmless: MatchNotes confirms each candidate with ==, and a shared
// hash costs just one more comparison.
std::size_t HashOf(const NoteRecord& record) {
    std::size_t hash = std::hash<std::string>{}(record.font.name);
    const auto mix = [&hash](std::size_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    };
    for (const std::string& line : record.lines) {
        mix(std::hash<std::string>{}(line));
    }
    for (const long long number :
         {record.left, record.top, record.width, record.height, static_cast<int>(record.color),
          static_cast<int>(record.font.color), record.font.size}) {
        mix(static_cast<std::size_t>(number));
    }
    mix(record.flags);
    mix(std::hash<std::string>{}(record.picturePath));
    return hash;
}

std::string JoinedText(const NoteRecord& record) {
    std::string text;
    for (const std::string& line : record.lines) {
        // The first line is told by its address, not its text, so a later line with the same words
        // still gets its separator.
        if (&line != &record.lines.front()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

// Typing, deleting or pasting in one place keeps the text before and after it.
bool KeptMostOf(const std::string& a, const std::string& b) {
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t prefix = 0;
    while (prefix < shorter && a[prefix] == b[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    // Bounding prefix plus suffix by the shorter text keeps a character from counting twice: "aa"
    // against "aaa" gives prefix 2 and suffix 0.
    while (prefix + suffix < shorter && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
        ++suffix;
    }
    // "buy milk" against "buy oat milk" shares "buy " and "milk", 8 characters; 16 is at least 12,
    // so the text counts as kept.
    return 2 * (prefix + suffix) >= std::max(a.size(), b.size());
}

bool SameLook(const NoteRecord& a, const NoteRecord& b) {
    return std::tie(a.color, a.font.color, a.font.size, a.font.name, a.flags, a.picturePath) ==
           std::tie(b.color, b.font.color, b.font.size, b.font.name, b.flags, b.picturePath);
}

// 0 for records that are not taken for one note. A note moved, resized or recoloured keeps its
// text; one typed in keeps most of its text and its place.
int Likeness(const NoteRecord& a, const std::string& aText, const NoteRecord& b,
             const std::string& bText) {
    const bool sameText = a.lines == b.lines;
    const bool similarText = !sameText && KeptMostOf(aText, bText);
    const bool samePlace = a.left == b.left && a.top == b.top;
    if (!sameText && !similarText && !samePlace) {
        return 0;
    }
    // Neither a similar text nor the same place is enough alone, as each gives 2; the same size or
    // look must add 1. The same text reaches 3 by itself, and a full match would give 7.
    const int score = (sameText ? 3 : 0) + (similarText ? 2 : 0) + (samePlace ? 2 : 0) +
                      (a.width == b.width && a.height == b.height ? 1 : 0) +
                      (SameLook(a, b) ? 1 : 0);
    return score >= 3 ? score : 0;
}

// Works on its own copy, so the caller's record keeps its place. With the kept note at 100, 50 the
// copy lands at 110, 60.
NoteRecord BesideOf(NoteRecord record, const NoteRecord& kept) {
    record.left = kept.left + kConflictOffset;
    record.top = kept.top + kConflictOffset;
    return record;
}

// Either side's view of the base: which note of the side each base note became.
struct SideMatch {
    std::vector<std::optional<std::size_t>> ofBase;
    std::vector<bool> fromBase;  // per note of the side
};

// A note of the side that no base note became keeps false in fromBase; MergeNotes takes those as
// added.
SideMatch MatchSide(const std::vector<NoteRecord>& base, const std::vector<NoteRecord>& side) {
    SideMatch match{MatchNotes(base, side), std::vector<bool>(side.size(), false)};
    for (const auto& j : match.ofBase) {
        if (j) {
            match.fromBase[*j] = true;
        }
    }
    return match;
}

}  // namespace

std::vector<NoteRecord> MergeResult::Records() const {
    std::vector<NoteRecord> records;
    records.reserve(notes.size());
    for (const MergedNote& note : notes) {
        records.push_back(note.record);
    }
    return records;
}

std::vector<std::optional<std::size_t>> MatchNotes(const std::vector<NoteRecord>& from,
                                                   const std::vector<NoteRecord>& to) {
    std::vector<std::optional<std::size_t>> match(from.size());
    std::vector<bool> taken(to.size(), false);

    std::unordered_map<std::size_t, std::vector<std::size_t>> byHash;
    for (std::size_t j = 0; j < to.size(); ++j) {
        byHash[HashOf(to[j])].push_back(j);
    }
    std::vector<std::size_t> fromLeft;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (auto bucket = byHash.find(HashOf(from[i])); bucket != byHash.end()) {
            for (const std::size_t j : bucket->second) {
                // An entry of to is used once, so with three equal records in from and two in to,
                // the third goes on to the likeness pass.
                if (!taken[j] && to[j] == from[i]) {
                    match[i] = j;
                    taken[j] = true;
                    break;
                }
            }
        }
        if (!match[i]) {
            fromLeft.push_back(i);
        }
    }
    std::vector<std::size_t> toLeft;
    for (std::size_t j = 0; j < to.size(); ++j) {
        if (!taken[j]) {
            toLeft.push_back(j);
        }
    }
    // With one side used up, the costly comparison of every remaining pair is skipped.
    if (fromLeft.empty() || toLeft.empty()) {
        return match;
    }

    std::vector<std::string> toTexts(to.size());
    for (const std::size_t j : toLeft) {
        toTexts[j] = JoinedText(to[j]);
    }
    std::vector<std::tuple<int, std::size_t, std::size_t>> pairs;  // -score, from, to
    for (const std::size_t i : fromLeft) {
        const std::string text = JoinedText(from[i]);
        for (const std::size_t j : toLeft) {
            if (const int score = Likeness(from[i], text, to[j], toTexts[j]); score > 0) {
                pairs.emplace_back(-score, i, j);
            }
        }
    }
    // Scores are negated so that an ascending sort puts the best first: -5 comes before -3. Ties
    // go to the lower from index, then the lower to index, which keeps the result repeatable.
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [score, i, j] : pairs) {
        if (!match[i] && !taken[j]) {
            match[i] = j;
            taken[j] = true;
        }
    }
    return match;
}

MergeResult MergeNotes(const std::vector<NoteRecord>& base, const std::vector<NoteRecord>& theirs,
                       const std::vector<NoteRecord>& ours, std::optional<std::size_t> editing) {
    const SideMatch oursMatch = MatchSide(base, ours);
    const SideMatch theirsMatch = MatchSide(base, theirs);

    // What each note of theirs is in the result, and which notes of ours stay on their own.
    std::vector<std::vector<MergedNote>> forTheirs(theirs.size());
    std::vector<std::optional<NoteRecord>> oursKept(ours.size());
    MergeResult result;

    for (std::size_t b = 0; b < base.size(); ++b) {
        const auto& o = oursMatch.ofBase[b];
        const auto& t = theirsMatch.ofBase[b];
        const bool oursChanged = o && ours[*o] != base[b];
        const bool theirsChanged = t && theirs[*t] != base[b];
        // The test of o comes first because two empty optionals compare equal; without it a note
        // deleted here would count as edited when nothing is being typed in.
        const bool edited = o && o == editing;
        if (!o && !t) {
            continue;
        }
        if (!o) {
            // Deleted here: it goes unless theirs changed it meanwhile.
            if (theirsChanged) {
                // No note of ours shows this record any more, so it is handed back as one to be
                // made.
                forTheirs[*t].push_back({theirs[*t], std::nullopt});
                ++result.conflicts;
            }
            continue;
        }
        if (!t) {
            // A note being typed in stays even while its record still equals the base.
            if (oursChanged || edited) {
                oursKept[*o] = ours[*o];
                ++result.conflicts;
            }
            continue;
        }
        auto& slot = forTheirs[*t];
        // Also covers both sides making the same change, which is no conflict.
        if (!theirsChanged || ours[*o] == theirs[*t]) {
            slot.push_back({ours[*o], o});
        } else if (!oursChanged) {
            // Theirs' content goes under our index, so the existing note takes it over instead of
            // a new one being made.
            slot.push_back({theirs[*t], o});
        } else {
            slot.push_back({ours[*o], o});
            slot.push_back({BesideOf(theirs[*t], ours[*o]), std::nullopt});
            ++result.conflicts;
        }
    }

    // Notes added on both sides: the same one once, two versions of one both.
    std::vector<std::size_t> oursAdded;
    std::vector<NoteRecord> oursAddedRecords;
    for (std::size_t o = 0; o < ours.size(); ++o) {
        if (!oursMatch.fromBase[o]) {
            oursAdded.push_back(o);
            oursAddedRecords.push_back(ours[o]);
        }
    }
    std::vector<std::size_t> theirsAdded;
    std::vector<NoteRecord> theirsAddedRecords;
    for (std::size_t t = 0; t < theirs.size(); ++t) {
        if (!theirsMatch.fromBase[t]) {
            theirsAdded.push_back(t);
            theirsAddedRecords.push_back(theirs[t]);
        }
    }
    // The pairs index the two lists of added notes, not theirs and ours; theirsAdded and oursAdded
    // lead back to the full positions.
    const auto addedPairs = MatchNotes(theirsAddedRecords, oursAddedRecords);
    std::vector<bool> oursAddedPaired(oursAdded.size(), false);
    for (std::size_t k = 0; k < theirsAdded.size(); ++k) {
        const std::size_t t = theirsAdded[k];
        if (!addedPairs[k]) {
            forTheirs[t].push_back({theirs[t], std::nullopt});
            continue;
        }
        oursAddedPaired[*addedPairs[k]] = true;
        const std::size_t o = oursAdded[*addedPairs[k]];
        // Ours stays where it is; an equal note from theirs adds nothing more, a differing one is
        // laid beside it.
        forTheirs[t].push_back({ours[o], o});
        if (ours[o] != theirs[t]) {
            forTheirs[t].push_back({BesideOf(theirs[t], ours[o]), std::nullopt});
            ++result.conflicts;
        }
    }
    for (std::size_t k = 0; k < oursAdded.size(); ++k) {
        if (!oursAddedPaired[k]) {
            oursKept[oursAdded[k]] = ours[oursAdded[k]];
        }
    }

    // Pairing is one to one, so a slot holds at most two entries, with ours ahead of theirs'
    // shifted version.
    for (auto& notes : forTheirs) {
        for (MergedNote& note : notes) {
            result.notes.push_back(std::move(note));
        }
    }
    // Walking ours by index restores its order, since the list was filled first in base order and
    // then with the added notes.
    for (std::size_t o = 0; o < ours.size(); ++o) {
        if (oursKept[o]) {
            result.notes.push_back({std::move(*oursKept[o]), o});
        }
    }
    return result;
}
