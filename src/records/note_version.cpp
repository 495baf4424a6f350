/*
 * Keeps note versions per part and compares, merges and hashes what the parts hold. Each of the
 * four parts (text, place, look, flags) has a VersionVector, a list of change counts sorted by
 * machine, and the lookups, Join, Parse and FixedOrder all rely on that order. A user's edit goes
 * through VersionUserChange, which finds the changed parts with SamePart and bumps their counts.
 * Two copies of a note are then set against each other with CompareVersions, FixedOrder or
 * PartContentOrder, and TakePart carries the chosen part over together with its version. The style
 * bits inside the flags belong to the look, so every function here splits them off the same way.
 */
#include "records/note_version.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/bytes_hash.h"
#include "core/hex_words.h"
#include "core/number_fields.h"

namespace {

template <typename Record>
auto PlaceOf(Record& r) {
    // References, not copies: the same tuple compares two records and, in TakePart, assigns one to
    // the other. A const record gives const references.
    return std::tie(r.left, r.top, r.width, r.height);
}
template <typename Record>
auto LookOf(Record& r) {
    // The font style is left out, because the look's style is compared through the flags' style
    // bits. Whoever assigns through this tuple must carry font.style and those bits over too, as
    // TakePart does.
    return std::tie(r.color, r.font.name, r.font.size, r.font.color, r.picturePath);
}
std::uint32_t StyleBits(const NoteRecord& r) {
    return r.flags & nfStyleMask;
}
std::uint32_t FlagsWithoutStyle(const NoteRecord& r) {
    return r.flags & ~nfStyleMask;
}

}  // namespace

NoteId NewNoteId() {
    const RandomBits128 bits = NewRandomBits128();
    return {bits.high, bits.low};
}

NoteId DerivedNoteId(std::string_view purpose, std::initializer_list<std::uint64_t> words) {
    // Two hashes told apart by their first word make the 128 bits.
    NoteId id;
    for (std::uint64_t half : {1ULL, 2ULL}) {
        BytesHash hash;
        hash.AddWord(half);
        hash.Add(purpose);
        // The words are hashed in the order given, so the same words in another order are another
        // list to the hash.
        for (const std::uint64_t word : words) {
            hash.AddWord(word);
        }
        (half == 1 ? id.high : id.low) = hash.Value();
    }
    return id;
}

std::string NoteIdText(NoteId id) {
    std::string text;
    AppendHexWord(text, id.high);
    AppendHexWord(text, id.low);
    return text;
}

std::optional<NoteId> ParseNoteId(std::string_view text) {
    // Two words of 16 digits each, the high one first, as NoteIdText writes them.
    if (text.size() != 32) {
        return std::nullopt;
    }
    const auto high = ParseHexWord(text.substr(0, 16));
    const auto low = ParseHexWord(text.substr(16));
    if (!high || !low) {
        return std::nullopt;
    }
    return NoteId{*high, *low};
}

VersionVector::VersionVector(std::initializer_list<Entry> entries) {
    for (const auto& [machine, count] : entries) {
        // Starting at the count already held gives a repeated machine its higher count: {m,3} then
        // {m,2} bumps three times, then not at all. A count of 0 adds no entry, which keeps stored
        // counts above 0.
        for (std::uint64_t i = Of(machine); i < count; ++i) {
            Bump(machine);
        }
    }
}

std::uint64_t VersionVector::Of(MachineId machine) const {
    // Pairs compare by machine, then count. Stored counts are above 0, so {machine, 0} sorts just
    // before that machine's entry and the search lands on it, or on the place where it would
    // belong.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{machine, 0});
    return it != entries_.end() && it->first == machine ? it->second : 0;
}

std::uint64_t VersionVector::Sum() const {
    std::uint64_t sum = 0;
    for (const auto& entry : entries_) {
        sum += entry.second;
    }
    return sum;
}

void VersionVector::Bump(MachineId machine) {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{machine, 0});
    if (it != entries_.end() && it->first == machine) {
        ++it->second;
    } else {
        // Inserting where the search ended keeps the machines ascending.
        entries_.insert(it, Entry{machine, 1});
    }
}

// Merges two sorted lists in one pass, taking the higher count where both name a machine: {1:2,
// 3:1} and {1:1, 2:4} give {1:2, 2:4, 3:1}. The result is sorted without a further step.
VersionVector VersionVector::Join(const VersionVector& a, const VersionVector& b) {
    VersionVector joined;
    auto i = a.entries_.begin();
    auto j = b.entries_.begin();
    while (i != a.entries_.end() || j != b.entries_.end()) {
        if (j == b.entries_.end() || (i != a.entries_.end() && i->first < j->first)) {
            joined.entries_.push_back(*i++);
        } else if (i == a.entries_.end() || j->first < i->first) {
            joined.entries_.push_back(*j++);
        } else {
            joined.entries_.emplace_back(i->first, std::max(i->second, j->second));
            ++i;
            ++j;
        }
    }
    return joined;
}

std::string VersionVector::Text() const {
    if (entries_.empty()) {
        // No real entry can look like this, since each starts with 16 hex digits; Parse takes it
        // back as the empty vector.
        return "-";
    }
    std::string text;
    for (const auto& [machine, count] : entries_) {
        if (!text.empty()) {
            text += ',';
        }
        AppendHexWord(text, machine);
        text += ':';
        text += std::to_string(count);
    }
    return text;
}

std::optional<VersionVector> VersionVector::Parse(std::string_view text) {
    VersionVector vector;
    if (text == "-") {
        return vector;
    }
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        // The shortest entry is 16 digits, a colon and one digit, 18 in all. An empty text or a
        // trailing comma leaves an empty entry and fails here, so only "-" stands for no versions.
        if (entry.size() < 18 || entry[16] != ':') {
            return std::nullopt;
        }
        const auto machine = ParseHexWord(entry.substr(0, 16));
        const auto count = ParseDecimal(entry.substr(17));
        // Machines strictly ascending: one text for one vector.
        if (!machine || *machine == 0 || !count || *count == 0 ||
            (!vector.entries_.empty() && vector.entries_.back().first >= *machine)) {
            return std::nullopt;
        }
        vector.entries_.emplace_back(*machine, *count);
        if (comma == std::string_view::npos) {
            return vector;
        }
        text.remove_prefix(comma + 1);
    }
}

Causality CompareVersions(const VersionVector& a, const VersionVector& b) {
    bool aAhead = false;
    bool bAhead = false;
    // Joined only to visit each machine that either vector names; a machine missing from one
    // counts as 0 there. With a = {1:2, 2:1} and b = {1:1, 2:3}, a is ahead on machine 1 and b on
    // machine 2, so they are concurrent.
    const VersionVector joined = VersionVector::Join(a, b);
    for (const auto& [machine, count] : joined.entries()) {
        aAhead = aAhead || a.Of(machine) > b.Of(machine);
        bAhead = bAhead || b.Of(machine) > a.Of(machine);
    }
    if (aAhead && bAhead) {
        return Causality::kConcurrent;
    }
    return aAhead ? Causality::kNewer : bAhead ? Causality::kOlder : Causality::kSame;
}

std::strong_ordering FixedOrder(const VersionVector& a, const VersionVector& b) {
    // The counts compared machine by machine, smallest machine first. Unlike the number of
    // changes, this does not flip while two lines of typing go on: every round of the same two
    // typists is decided the same way.
    auto x = a.entries().begin();
    auto y = b.entries().begin();
    while (x != a.entries().end() || y != b.entries().end()) {
        if (y == b.entries().end() || (x != a.entries().end() && x->first < y->first)) {
            // Only a names this machine, and a stored count is above 0, so a is ahead at the first
            // difference. {1:2} thus comes after {1:1, 2:9}, although its sum is smaller.
            return std::strong_ordering::greater;
        }
        if (x == a.entries().end() || y->first < x->first) {
            return std::strong_ordering::less;
        }
        if (x->second != y->second) {
            return x->second <=> y->second;
        }
        ++x;
        ++y;
    }
    return std::strong_ordering::equal;
}

bool NoteVersion::Unversioned() const {
    return std::all_of(parts.begin(), parts.end(), [](const auto& v) { return v.Unversioned(); });
}

bool NoteVersion::DominatedBy(const NoteVersion& other) const {
    for (std::size_t i = 0; i < kNoteParts; ++i) {
        const Causality c = CompareVersions(parts[i], other.parts[i]);
        // One part that is newer or concurrent is enough to fail. Equal versions dominate each
        // other.
        if (c != Causality::kSame && c != Causality::kOlder) {
            return false;
        }
    }
    return true;
}

std::uint64_t NoteVersion::Sum() const {
    std::uint64_t sum = 0;
    for (const auto& part : parts) {
        sum += part.Sum();
    }
    return sum;
}

std::uint64_t RecordTextHash(std::string_view recordText) {
    BytesHash hash;
    hash.Add(recordText);
    return hash.Value();
}

std::uint64_t RecordHash(const NoteRecord& record) {
    std::string text;
    // Hashes the stored form, so values that AppendNoteRecord brings inside their fields hash as
    // they are stored.
    AppendNoteRecord(text, record);
    return RecordTextHash(text);
}

// Expects wraps in ascending order, since the position in them only moves forward. Lines "ab",
// "cd", "ef" with wraps {0} give "abcd", a line end, then "ef"; the last line gets no line end.
std::string TypedText(const NoteRecord& record, const std::vector<std::size_t>& wraps) {
    std::string text;
    auto wrap = wraps.begin();
    for (std::size_t i = 0; i < record.lines.size(); ++i) {
        text += record.lines[i];
        while (wrap != wraps.end() && *wrap < i) {
            ++wrap;
        }
        const bool wrapped = wrap != wraps.end() && *wrap == i;
        if (i + 1 < record.lines.size() && !wrapped) {
            text += '\n';
        }
    }
    return text;
}

PartPrints PrintsOf(const VersionedNote& note) {
    const NoteRecord& r = note.record;
    const auto word = [](BytesHash& hash, auto value) {
        // Widened through a signed type, so a negative int such as -1 becomes a word of all one
        // bits, the same on each call.
        hash.AddWord(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    };
    const auto text = [](BytesHash& hash, std::string_view bytes) {
        // The length goes in first, so the end of a string cannot be taken for the start of the
        // field after it.
        hash.AddWord(bytes.size());
        hash.Add(bytes);
    };
    PartPrints prints{};
    {
        // The typed text, as TypedText joins it, without making it.
        BytesHash hash;
        // Must follow the same steps as TypedText: SamePart compares that text, and equal contents
        // have to give equal prints. The pieces here depend on where the lines were wrapped, so
        // BytesHash must give one value however the bytes are divided among Add calls.
        auto wrap = note.state.wraps.begin();
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            hash.Add(r.lines[i]);
            while (wrap != note.state.wraps.end() && *wrap < i) {
                ++wrap;
            }
            const bool wrapped = wrap != note.state.wraps.end() && *wrap == i;
            if (i + 1 < r.lines.size() && !wrapped) {
                hash.Add("\n");
            }
        }
        prints[static_cast<std::size_t>(NotePart::kText)] = hash.Value();
    }
    BytesHash place;
    for (const int value : {r.left, r.top, r.width, r.height}) {
        word(place, value);
    }
    prints[static_cast<std::size_t>(NotePart::kPlace)] = place.Value();
    BytesHash look;
    word(look, r.color);
    text(look, r.font.name);
    word(look, r.font.size);
    word(look, r.font.color);
    text(look, r.picturePath);
    // Style bits are hashed with the look and masked out of the flags below, so a change of style
    // alters the look's print only.
    word(look, StyleBits(r));
    prints[static_cast<std::size_t>(NotePart::kLook)] = look.Value();
    BytesHash flags;
    word(flags, FlagsWithoutStyle(r));
    prints[static_cast<std::size_t>(NotePart::kFlags)] = flags.Value();
    return prints;
}

PartPrints PrintsOf(const RecordDraft& draft) {
    return PrintsOf(draft.fields(), draft.text());
}

PartPrints PrintsOf(const NoteRecord& fields, std::u16string_view typed) {
    // Supplies the place, look and flags prints; the text print it makes from the fields' lines is
    // replaced below.
    PartPrints prints = PrintsOf(VersionedNote{fields, {}});
    BytesHash text;
    // Hashes the UTF-16 units as they lie in memory, while the other overload hashes UTF-8 lines,
    // so the same text gives unrelated text prints in the two.
    text.Add(std::string_view(reinterpret_cast<const char*>(typed.data()),
                              typed.size() * sizeof(char16_t)));
    prints[static_cast<std::size_t>(NotePart::kText)] = text.Value();
    return prints;
}

bool SamePart(NotePart part, const VersionedNote& a, const VersionedNote& b) {
    // Built on the order, so "same" and "equal in order" cannot drift apart.
    return PartContentOrder(part, a, b) == 0;
}

std::strong_ordering PartContentOrder(NotePart part, const VersionedNote& a,
                                      const VersionedNote& b) {
    const NoteRecord& x = a.record;
    const NoteRecord& y = b.record;
    switch (part) {
        case NotePart::kText:
            // Compares the joined text, so two notes whose lines are only wrapped differently are
            // equal here.
            return TypedText(x, a.state.wraps) <=> TypedText(y, b.state.wraps);
        case NotePart::kPlace:
            return PlaceOf(x) <=> PlaceOf(y);
        case NotePart::kLook:
            if (const auto look = LookOf(x) <=> LookOf(y); look != 0) {
                return look;
            }
            return StyleBits(x) <=> StyleBits(y);
        case NotePart::kFlags:
            return FlagsWithoutStyle(x) <=> FlagsWithoutStyle(y);
    }
    return std::strong_ordering::equal;
}

void TakePart(NotePart part, VersionedNote& a, const VersionedNote& b) {
    NoteRecord& x = a.record;
    const NoteRecord& y = b.record;
    switch (part) {
        case NotePart::kText:
            x.lines = y.lines;
            // The wraps are indexes into the lines, so the two must move together.
            a.state.wraps = b.state.wraps;
            break;
        case NotePart::kPlace:
            PlaceOf(x) = PlaceOf(y);
            break;
        case NotePart::kLook:
            LookOf(x) = LookOf(y);
            // The style is held twice, in font.style and in the flags' bits; both are set, so the
            // record keeps agreeing with itself.
            x.font.style = y.font.style;
            x.flags = FlagsWithoutStyle(x) | StyleBits(y);
            break;
        case NotePart::kFlags:
            // The mirror of the look's case: b's flags, but a's own style bits, which belong to
            // the look.
            x.flags = FlagsWithoutStyle(y) | StyleBits(x);
            break;
    }
    // The version replaces a's and is not joined with it. A caller that wants the joined history
    // must set it afterwards.
    a.state.version[part] = b.state.version[part];
}

void TakePart(NotePart part, VersionedNote& a, VersionedNote&& b) {
    if (part != NotePart::kText) {
        // Only the text is worth moving; the other parts go to the copying overload and leave b
        // whole.
        TakePart(part, a, std::as_const(b));
        return;
    }
    // After this b has given up its lines and wraps, so its text must not be used again; its
    // version is copied and stays.
    a.record.lines = std::move(b.record.lines);
    a.state.wraps = std::move(b.state.wraps);
    a.state.version[part] = b.state.version[part];
}

void VersionUserChange(const VersionedNote& before, VersionedNote& after, MachineId machine) {
    for (const NotePart part : kAllNoteParts) {
        if (!SamePart(part, before, after)) {
            // Counts on from before's version, whatever after held for this part: {m:2} becomes
            // {m:3}. Parts that did not change keep the version after already has.
            after.state.version[part] = before.state.version[part];
            after.state.version[part].Bump(machine);
        }
    }
}
