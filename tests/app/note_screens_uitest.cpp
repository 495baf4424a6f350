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
        // Screen is one shared instance, so the made-up monitors must be withdrawn or they would
        // reach the next test.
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
        // The missing text is reported here, before the null pointer reaches a caller such as
        // Bounds, which reads through it.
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
    // Only the monitor up to 1280 is left, so the note goes to 1280 - 300 = 980. Its bottom at 300
    // + 120 = 420 fits and the top stays.
    EXPECT_EQ(Bounds(NoteWithText("right")), (Rect{980, 300, 300, 120}));
    EXPECT_EQ(Bounds(NoteWithText("left")), (Rect{50, 60, 200, 80}));
    EXPECT_TRUE(info->Store().autosavePending());  // the new place is on its way to the file
}

using NoteSizes = NoteFixture;  // one screen of 1024 x 768

// The screen moves a note's place, never its size: a note wider or taller than the screen loads,
// and is made, as large as stored, and nothing is written back for it.
TEST_F(NoteSizes, ANoteLargerThanTheScreenKeepsItsSize) {
    WriteData({SampleRecord({"wide"}, 0, 0, 1100, 100), SampleRecord({"big"}, 10, 10, 2000, 900),
               SampleRecord({"beyond"}, 1500, 20, 1100, 100)});
    StartAndLoad();
    ASSERT_EQ(Notes().size(), 3);
    EXPECT_EQ(Notes()[0]->geometry(), QRect(0, 0, 1100, 100));
    EXPECT_EQ(Notes()[1]->geometry(), QRect(10, 10, 2000, 900));
    EXPECT_EQ(Notes()[2]->geometry(), QRect(1024 - 1100, 20, 1100, 100));  // pulled in, same size
    Screen::instance().SetMonitorsForTests(std::vector<Rect>{{0, 0, 1024, 768}});
    EXPECT_EQ(Notes()[1]->size(), QSize(2000, 900));
    Screen::instance().SetMonitorsForTests(std::nullopt);
    ASSERT_TRUE(WaitUntil(
        [this] { return !info->Store().autosavePending() && !info->Store().saving(); }, 5000));
    const std::vector<NoteRecord> saved = SavedRecords(dataPath);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].width, 1100);
    EXPECT_EQ(saved[1].width, 2000);
    EXPECT_EQ(saved[1].height, 900);

    EXPECT_EQ(FirstStartNoteSize("[NewMemo]\r\nWidth=2000\r\n").width(), 2000);
}

}  // namespace
