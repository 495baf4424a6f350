/*
 * Checks that the prints PrintsOf gives for a note agree with SamePart, part by part. The first
 * test applies one change at a time to a copy of a base note and compares both answers for every
 * entry of kAllNoteParts. The second builds window drafts through DraftOf, where layout must not
 * alter the prints, while typed text or a moved place must alter the print of its own part. Prints
 * are compared only with each other, not with fixed values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/note_flags.h"
#include "records/note_version.h"
#include "support/sample_records.h"

namespace {

// The prints tell exactly the parts that SamePart tells changed: a change the user made is never
// taken for none, and lines the program only wrapped anew are no change.
TEST(PartPrints, DifferExactlyWhereTheContentOfAPartDiffers) {
    VersionedNote base{SampleRecord({"one two", "three"}, 10, 20), {}};
    struct Case {
        const char* name;
        std::function<void(VersionedNote&)> change;
    };
    const std::vector<Case> cases = {
        {"nothing", [](VersionedNote&) {}},
        {"wrapped anew",
         [](VersionedNote& n) {
             n.record.lines = {"one ", "two", "three"};
             // Index 0 marks the break after the first line as a wrap, so "one " and "two" still
             // read as the one line "one two".
             n.state.wraps = {0};
         }},
        {"a wrap where a line end was", [](VersionedNote& n) { n.state.wraps = {0}; }},
        {"typed", [](VersionedNote& n) { n.record.lines.back() += "!"; }},
        {"a line end moved",
         [](VersionedNote& n) {
             n.record.lines = {"one", "two three"};
         }},
        {"moved", [](VersionedNote& n) { n.record.left += 1; }},
        {"resized", [](VersionedNote& n) { n.record.height += 1; }},
        {"recoloured", [](VersionedNote& n) { n.record.color ^= 1; }},
        {"another font", [](VersionedNote& n) { n.record.font.name = "Sans"; }},
        {"a picture", [](VersionedNote& n) { n.record.picturePath = "/p.png"; }},
        {"bold", [](VersionedNote& n) { n.record.flags |= nfBold; }},
        {"locked", [](VersionedNote& n) { n.record.flags |= nfLocked; }},
    };
    const PartPrints before = PrintsOf(base);
    for (const Case& c : cases) {
        VersionedNote after = base;
        c.change(after);
        const PartPrints now = PrintsOf(after);
        for (const NotePart part : kAllNoteParts) {
            const auto p = static_cast<std::size_t>(part);
            // An equivalence, so a print that changes without need fails here just like one that
            // misses a change.
            EXPECT_EQ(now[p] == before[p], SamePart(part, base, after)) << c.name << ", part " << p;
        }
    }
}

}  // namespace

namespace {

// A window's note: its text laid out in lines of width characters (0: one per paragraph).
RecordDraft DraftOf(const std::u16string& text, std::size_t width, NoteRecord fields = {}) {
    auto kept = std::make_shared<const std::u16string>(text);
    TextPlaces places{kept, *kept, {}};
    std::size_t start = 0;
    // With <= an empty text, or one ending in a line break, still gets its last, empty line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        // The test at == start lets an empty paragraph through once. With width 3, "one two" gives
        // lengths 3, 3 and 1, and "three" gives 3 and 2.
        for (std::size_t at = start; at < end || at == start;
             at += width == 0 ? end - start : width) {
            places.lines.push_back({at, std::min(end, width == 0 ? end : at + width) - at});
            // Leaves before the step is taken: with width 0 an empty paragraph would step by 0 and
            // loop for ever.
            if (width == 0 || at + width >= end) {
                break;
            }
        }
        start = end + 1;
    }
    return RecordDraft(std::move(fields), std::move(places));
}

TEST(PartPrints, OfAWindowTellTheTextTypedWhateverItsLayout) {
    const PartPrints laidOut = PrintsOf(DraftOf(u"one two\nthree", 0));
    EXPECT_EQ(PrintsOf(DraftOf(u"one two\nthree", 3)), laidOut);
    const PartPrints typed = PrintsOf(DraftOf(u"one two\nthree!", 0));
    EXPECT_NE(typed[0], laidOut[0]);
    // Typing may touch the first print only, so all later ones must match.
    EXPECT_EQ(std::vector(typed.begin() + 1, typed.end()),
              std::vector(laidOut.begin() + 1, laidOut.end()));
    NoteRecord moved;
    moved.left = 5;
    const PartPrints place = PrintsOf(DraftOf(u"one two\nthree", 0, moved));
    EXPECT_EQ(place[0], laidOut[0]);
    EXPECT_NE(place[static_cast<std::size_t>(NotePart::kPlace)],
              laidOut[static_cast<std::size_t>(NotePart::kPlace)]);
}

}  // namespace
