#include <QTest>

#include <gtest/gtest.h>

#include "app/note_store.h"
#include "support/modal.h"
#include "support/note_fixture.h"
#include "support/sample_records.h"

namespace {

// Two monitors side by side, the right one shorter: the strip below it lies inside the desktop's
// bounding box (2304 x 1024) but on no monitor.
const std::vector<Rect> kSideBySide = {{0, 0, 1280, 1024}, {1280, 0, 1024, 768}};

class NoteScreens : public NoteFixture {
  protected:
    void SetUp() override {
        NoteFixture::SetUp();
        Screen::instance().SetSizeForTests(2304, 1024);
        Screen::instance().SetMonitorsForTests(kSideBySide);
    }
    void TearDown() override {
        NoteFixture::TearDown();
        Screen::instance().SetMonitorsForTests(std::nullopt);
    }
    static Rect Bounds(const TfrmPostit* note) {
        return {note->x(), note->y(), note->width(), note->height()};
    }
    TfrmPostit* NoteWithText(const char* text) const {
        for (TfrmPostit* note : Notes()) {
            if (note->Text() == QString::fromUtf8(text)) {
                return note;
            }
        }
        ADD_FAILURE() << "no note " << text;
        return nullptr;
    }
};

TEST_F(NoteScreens, ANoteBelowTheShorterMonitorComesBackAtStartAndTheFileKeepsItsPlace) {
    WriteData({SampleRecord({"below"}, 1500, 900), SampleRecord({"left"}, 100, 900),
               SampleRecord({"partly"}, 2200, 700, 200, 80)});
    StartAndLoad();
    ASSERT_EQ(Notes().size(), 3u);
    EXPECT_EQ(Bounds(NoteWithText("below")), (Rect{1500, 688, 200, 80}));
    EXPECT_EQ(Bounds(NoteWithText("left")), (Rect{100, 900, 200, 80}));  // on the tall monitor
    EXPECT_EQ(Bounds(NoteWithText("partly")), (Rect{2200, 700, 200, 80}));

    ASSERT_TRUE(WaitUntil(
        [this] { return !info->Store().autosavePending() && !info->Store().saving(); }, 5000));
    bool found = false;
    for (const NoteRecord& record : SavedRecords(dataPath)) {
        if (record.lines == std::vector<std::string>{"below"}) {
            found = true;
            EXPECT_EQ(record.left, 1500);
            EXPECT_EQ(record.top, 688);
            EXPECT_EQ(record.width, 200);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(NoteScreens, AMonitorRemovedWhileRunningBringsItsNotesBack) {
    WriteData({SampleRecord({"right"}, 1800, 300, 300, 120), SampleRecord({"left"}, 50, 60)});
    StartAndLoad();
    ASSERT_EQ(Notes().size(), 2u);
    EXPECT_EQ(Bounds(NoteWithText("right")), (Rect{1800, 300, 300, 120}));

    Screen::instance().SetMonitorsForTests(std::vector<Rect>{kSideBySide[0]});
    EXPECT_EQ(Bounds(NoteWithText("right")), (Rect{980, 300, 300, 120}));
    EXPECT_EQ(Bounds(NoteWithText("left")), (Rect{50, 60, 200, 80}));
    EXPECT_TRUE(info->Store().autosavePending());  // the new place is on its way to the file
}

}  // namespace
