#include "records/data_trailer.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include "core/bytes_hash.h"
#include "core/hex_words.h"
#include "core/number_fields.h"
#include "records/line_reader.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::string_view kNoteWord = "note";
constexpr std::string_view kPeeledWord = "peeled";
constexpr std::string_view kEndWord = "end";

int HexDigit(char c) {
    const char* digit = std::find(kHexDigits, kHexDigits + 16, c);
    return digit == kHexDigits + 16 ? -1 : static_cast<int>(digit - kHexDigits);
}

// Break i is bit i % 4 of hex digit i / 4; digits after the last wrap are left out.
void AppendWraps(std::string& out, const std::vector<std::size_t>& wraps) {
    if (wraps.empty()) {
        out += '-';
        return;
    }
    std::string digits((wraps.back() / 4) + 1, '\0');
    for (const std::size_t wrap : wraps) {
        digits[wrap / 4] = static_cast<char>(digits[wrap / 4] | (1 << (wrap % 4)));
    }
    for (const char bits : digits) {
        out += kHexDigits[static_cast<unsigned char>(bits)];
    }
}

std::optional<std::vector<std::size_t>> ParseWraps(std::string_view text) {
    std::vector<std::size_t> wraps;
    if (text == "-") {
        return wraps;
    }
    if (text.empty() || text.back() == '0') {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int bits = HexDigit(text[i]);
        if (bits < 0) {
            return std::nullopt;
        }
        for (int bit = 0; bit < 4; ++bit) {
            if ((bits & (1 << bit)) != 0) {
                wraps.push_back(i * 4 + static_cast<std::size_t>(bit));
            }
        }
    }
    return wraps;
}

void AppendVersion(std::string& out, const NoteVersion& version) {
    for (const VersionVector& part : version.parts) {
        out += ' ';
        out += part.Text();
    }
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (true) {
        const std::size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) {
            return words;
        }
        line.remove_prefix(space + 1);
    }
}

std::optional<NoteVersion> ParseVersion(const std::vector<std::string_view>& words,
                                        std::size_t first) {
    NoteVersion version;
    for (std::size_t i = 0; i < kNoteParts; ++i) {
        const auto part = VersionVector::Parse(words[first + i]);
        if (!part) {
            return std::nullopt;
        }
        version.parts[i] = *part;
    }
    return version;
}

struct Entry {
    NoteState state;
    std::uint64_t recordHash = 0;
};

// The end line: "end <notes> <peeled> <hash of the records>".
struct EndLine {
    std::size_t notes = 0;
    std::size_t peeled = 0;
    std::uint64_t recordsHash = 0;
};

std::optional<EndLine> ParseEndLine(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.size() != 4 || words[0] != kEndWord) {
        return std::nullopt;
    }
    const auto notes = ParseDecimal(words[1]);
    const auto peeled = ParseDecimal(words[2]);
    const auto hash = ParseHexWord(words[3]);
    if (!notes || !peeled || !hash) {
        return std::nullopt;
    }
    return EndLine{*notes, *peeled, *hash};
}

std::vector<std::size_t> WrapsWithin(std::vector<std::size_t> wraps, const NoteRecord& record) {
    const std::size_t breaks = record.lines.empty() ? 0 : record.lines.size() - 1;
    std::erase_if(wraps, [breaks](std::size_t wrap) { return wrap >= breaks; });
    return wraps;
}

}  // namespace

std::uint64_t RecordsHash(const std::vector<std::uint64_t>& recordHashes) {
    BytesHash hash;
    for (const std::uint64_t value : recordHashes) {
        hash.AddWord(value);
    }
    return hash.Value();
}

std::string TrailerText(const std::vector<std::uint64_t>& recordHashes,
                        const NoteIdentities& identities) {
    std::string text(kTrailerMarker);
    text += "\r\n";
    for (std::size_t i = 0; i < identities.notes.size(); ++i) {
        const NoteState& note = identities.notes[i];
        text += kNoteWord;
        text += ' ';
        text += NoteIdText(note.id);
        text += ' ';
        AppendHexWord(text, i < recordHashes.size() ? recordHashes[i] : 0);
        text += ' ';
        AppendWraps(text, note.wraps);
        AppendVersion(text, note.version);
        text += "\r\n";
    }
    for (const Tombstone& tombstone : identities.tombstones) {
        text += kPeeledWord;
        text += ' ';
        text += NoteIdText(tombstone.id);
        text += ' ';
        AppendHexWord(text, tombstone.contentHash);
        AppendVersion(text, tombstone.version);
        text += "\r\n";
    }
    text += kEndWord;
    text += ' ' + std::to_string(identities.notes.size()) + ' ' +
            std::to_string(identities.tombstones.size()) + ' ';
    AppendHexWord(text, RecordsHash(recordHashes));
    text += "\r\n";
    return text;
}

NoteId ContentNoteId(std::uint64_t recordHash, std::size_t equalBefore) {
    return DerivedNoteId("content", {recordHash, equalBefore});
}

NoteIdentities IdentitiesFromContent(const std::vector<NoteRecord>& records) {
    NoteIdentities identities;
    std::unordered_map<std::uint64_t, std::size_t> seen;
    for (const NoteRecord& record : records) {
        const std::uint64_t hash = RecordHash(record);
        identities.notes.push_back({ContentNoteId(hash, seen[hash]++), {}, {}});
    }
    return identities;
}

ReadTrailer ParseTrailer(LineReader& reader, const std::vector<NoteRecord>& records) {
    ReadTrailer read;
    std::vector<Entry> entries;
    std::vector<Tombstone> tombstones;
    bool fits = true;
    std::optional<EndLine> end;
    // Every line up to the end line is read, whatever comes before it, so a bad line never
    // hides a missing end.
    while (!reader.AtEnd()) {
        const std::string_view line = reader.ReadRawLine();
        if (line.starts_with(kEndWord)) {
            end = ParseEndLine(line);
            if (end) {
                break;
            }
            fits = false;
            continue;
        }
        if (!fits) {
            continue;
        }
        const std::vector<std::string_view> words = Words(line);
        if (words.size() == 8 && words[0] == kNoteWord) {
            const auto id = ParseNoteId(words[1]);
            const auto hash = ParseHexWord(words[2]);
            auto wraps = ParseWraps(words[3]);
            const auto version = ParseVersion(words, 4);
            if (id && hash && wraps && version) {
                entries.push_back({{*id, *version, std::move(*wraps)}, *hash});
                continue;
            }
        } else if (words.size() == 7 && words[0] == kPeeledWord) {
            const auto id = ParseNoteId(words[1]);
            const auto hash = ParseHexWord(words[2]);
            const auto version = ParseVersion(words, 3);
            if (id && hash && version) {
                tombstones.push_back({*id, *version, *hash});
                continue;
            }
        }
        fits = false;
    }
    if (!end) {
        read.state = TrailerState::kIncomplete;
        return read;
    }
    if (!fits || end->notes != entries.size() || end->peeled != tombstones.size()) {
        read.state = TrailerState::kDoesNotFit;
        return read;
    }
    std::vector<NoteId> ids;
    ids.reserve(entries.size() + tombstones.size());
    for (const Entry& entry : entries) {
        ids.push_back(entry.state.id);
    }
    for (const Tombstone& tombstone : tombstones) {
        ids.push_back(tombstone.id);
    }
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end()) {
        read.state = TrailerState::kDoesNotFit;
        return read;
    }

    // Entries pair with records by hash first (the same place preferred), then by place.
    std::vector<std::uint64_t> hashes;
    hashes.reserve(records.size());
    for (const NoteRecord& record : records) {
        hashes.push_back(RecordHash(record));
    }
    const std::size_t none = entries.size();
    std::vector<std::size_t> entryOf(records.size(), none);
    std::vector<bool> entryTaken(entries.size(), false);
    const auto pair = [&](std::size_t record, std::size_t entry) {
        entryOf[record] = entry;
        entryTaken[entry] = true;
    };
    for (std::size_t i = 0; i < records.size() && i < entries.size(); ++i) {
        if (entries[i].recordHash == hashes[i]) {
            pair(i, i);
        }
    }
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byHash;
    for (std::size_t e = entries.size(); e-- > 0;) {
        if (!entryTaken[e]) {
            byHash[entries[e].recordHash].push_back(e);
        }
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (entryOf[i] != none) {
            continue;
        }
        if (auto found = byHash.find(hashes[i]); found != byHash.end() && !found->second.empty()) {
            pair(i, found->second.back());
            found->second.pop_back();
        }
    }
    // A wrap list that does not fit the record it names is a broken trailer.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (entryOf[i] != none && WrapsWithin(entries[entryOf[i]].state.wraps, records[i]).size() !=
                                      entries[entryOf[i]].state.wraps.size()) {
            read.state = TrailerState::kDoesNotFit;
            return read;
        }
    }
    // Records no entry names by its hash were changed outside: the entry at their place, else
    // the next one left, is the note they were.
    std::vector<bool> pairedByHash(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        pairedByHash[i] = entryOf[i] != none;
        if (!pairedByHash[i] && i < entries.size() && !entryTaken[i]) {
            pair(i, i);
        }
    }
    std::size_t nextEntry = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (pairedByHash[i]) {
            continue;
        }
        while (nextEntry < entries.size() && entryTaken[nextEntry]) {
            ++nextEntry;
        }
        if (entryOf[i] == none && nextEntry < entries.size()) {
            pair(i, nextEntry);
        }
        read.changedOutside.push_back(i);
    }

    std::set<NoteId> used(ids.begin(), ids.end());
    std::unordered_map<std::uint64_t, std::size_t> equalBefore;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t k = equalBefore[hashes[i]]++;
        if (entryOf[i] != none) {
            NoteState state = entries[entryOf[i]].state;
            state.wraps = WrapsWithin(std::move(state.wraps), records[i]);
            read.identities.notes.push_back(std::move(state));
            continue;
        }
        // A record added by hand: its identity from its content, as without a trailer, never
        // one the trailer names.
        NoteId id = ContentNoteId(hashes[i], k);
        for (std::size_t more = k + 1; used.contains(id); ++more) {
            id = ContentNoteId(hashes[i], more);
        }
        used.insert(id);
        read.identities.notes.push_back({id, {}, {}});
    }
    // An entry left without a record was peeled by hand.
    read.identities.tombstones = std::move(tombstones);
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (!entryTaken[e]) {
            read.identities.tombstones.push_back(
                {entries[e].state.id, entries[e].state.version, entries[e].recordHash});
        }
    }
    read.state = TrailerState::kFits;
    return read;
}

void VersionOutsideChanges(NoteIdentities& identities, const std::vector<std::size_t>& changed,
                           MachineId machine) {
    for (const std::size_t i : changed) {
        for (VersionVector& part : identities.notes[i].version.parts) {
            part.Bump(machine);
        }
    }
}
