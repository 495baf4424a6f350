#include <gtest/gtest.h>

#include <QString>

#include <algorithm>

#include <string>
#include <vector>

#include "app/reporter.h"
#include "support/modal.h"
#include "support/notices.h"
#include "support/scripted_dialogs.h"

namespace {

using Notice = Reporter::Notice;

struct Told {
    Notice kind;
    std::string situation;
    bool shown;  // a notice appears
};

// Each kind is told once for its situation, until the situation changes or is over; one kind
// does not hold back another.
TEST(ReporterTest, EachKindIsToldOnceUntilItsSituationChanges) {
    ScriptedDialogs dialogs;
    Reporter reporter;
    const std::vector<Told> steps = {
        {Notice::kAutosaveFailed, "disk full", true},
        {Notice::kAutosaveFailed, "disk full", false},
        {Notice::kDamagedFileKept, "a.damaged-1", true},
        {Notice::kConflictCopyMerged, "copy 1", true},
        {Notice::kDamagedFileKept, "a.damaged-1", false},
        {Notice::kDamagedFileKept, "a.damaged-2", true},
        {Notice::kAutosaveFailed, "no such folder", true},
        {Notice::kAutosaveFailed, "no such folder", false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string text = "notice " + std::to_string(i);
        reporter.Tell(steps[i].kind, steps[i].situation, text);
        const std::vector<QString> shown = TakeNotices();
        if (steps[i].shown) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], QString::fromStdString(text));
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
    // A save succeeded: the failure that comes back is news.
    reporter.Settled(Notice::kAutosaveFailed);
    reporter.Tell(Notice::kAutosaveFailed, "no such folder", "again");
    EXPECT_EQ(TakeNotices(), std::vector<QString>{QStringLiteral("again")});
    EXPECT_TRUE(dialogs.requests().empty());
}

// A second notice of a kind still on the screen takes its place rather than stacking; notices
// of different kinds are shown side by side, and each closes by itself.
TEST(ReporterTest, ANoticeOfAKindReplacesTheOneShownAndClosesByItself) {
    Reporter reporter;
    reporter.Tell(Notice::kConflictCopyMerged, "copy 1", "first");
    reporter.Tell(Notice::kConflictCopyMerged, "copy 2", "second");
    reporter.Tell(Notice::kDamagedFileKept, "a.damaged-1", "damaged");
    const std::vector<NoticeWindow*> shown = ShownNotices();
    ASSERT_EQ(shown.size(), 2u);
    std::vector<QString> texts{shown[0]->Text(), shown[1]->Text()};
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("damaged"), QStringLiteral("second")}));
    EXPECT_TRUE(WaitUntil([] { return ShownNotices().empty(); }, NoticeWindow::kShownMs + 3000));
}

}  // namespace
