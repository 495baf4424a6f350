#include <gtest/gtest.h>

#include <functional>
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
        {"wrapped anew", [](VersionedNote& n) {
             n.record.lines = {"one ", "two", "three"};
             n.state.wraps = {0};
         }},
        {"a wrap where a line end was", [](VersionedNote& n) { n.state.wraps = {0}; }},
        {"typed", [](VersionedNote& n) { n.record.lines.back() += "!"; }},
        {"a line end moved", [](VersionedNote& n) { n.record.lines = {"one", "two three"}; }},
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
            EXPECT_EQ(now[p] == before[p], SamePart(part, base, after)) << c.name << ", part " << p;
        }
    }
}

}  // namespace
