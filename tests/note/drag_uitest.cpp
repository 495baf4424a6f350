/*
 * Drives notes with synthetic mouse input and checks how a drag moves or resizes them, either
 * taking the window along at once or drawing a separate outline whose geometry the note takes on
 * release. The fixture puts the two drag styles into the options, and the mouse carries a press
 * through relative moves to its release. Styles are set before the press, where a drag settles
 * whether it uses the outline. Several tests end a drag abnormally, by a lock, a deletion, a lost
 * release or a menu.
 */
#include <QMenu>
#include <QSignalSpy>

#include "note/postit_lock.h"
#include "note/postit_look.h"
#include "platform/drag_outline.h"
#include "support/mouse.h"
#include "support/note_fixture.h"

namespace {

// Asks Qt for the top-level widgets instead of asking the note, so a leftover ring is found too.
// Qt also lists hidden windows: an empty result means that the outline is destroyed, not merely
// hidden.
QList<DragOutline*> Outlines() {
    QList<DragOutline*> outlines;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* outline = qobject_cast<DragOutline*>(widget)) {
            outlines.append(outline);
        }
    }
    return outlines;
}

class Drag : public NoteFixture {
  protected:
    // A stuck, unlocked note at (100, 100), 192 x 52, so its face takes the mouse.
    TfrmPostit* StuckNote() {
        TfrmPostit* note = MakeNote(100, 100);
        pumPostit_EditClick(*note);
        return note;
    }
    // A stuck note pressed on its face with the outline styles: its outline drag has begun.
    TfrmPostit* StuckNoteInAnOutlineDrag() {
        SetStyles(DragStyle::msFrame, DragStyle::msFrame);
        TfrmPostit* note = StuckNote();
        mouse.Press(FaceOf(note), {50, 20});
        return note;
    }
    void SetStyles(DragStyle move, DragStyle resize) {
        // Both style fields are cleared before the new values go in at bits 8 and 10. Without
        // that, a second call, as in the loops over styles, would OR the new style onto the old
        // one.
        SetOptions((CurrentOptions() & ~(ofMoveMask | ofResizeMask)) |
                   (static_cast<OptionFlags>(move) << 8) |
                   (static_cast<OptionFlags>(resize) << 10));
    }
    Mouse mouse;
};

TEST_F(Drag, FillMoveTakesTheWindowAlongAtOnce) {
    TfrmPostit* note = StuckNote();
    mouse.Press(FaceOf(note), {50, 20});
    mouse.MoveBy(10, 5);
    EXPECT_EQ(note->geometry(), QRect(110, 105, 192, 52));
    mouse.MoveBy(-30, 40);
    EXPECT_EQ(note->geometry(), QRect(80, 145, 192, 52));
    EXPECT_TRUE(Outlines().isEmpty());
    // No limits: wholly off the screen.
    mouse.MoveBy(-2000, -1000);
    mouse.Release();
    EXPECT_EQ(note->geometry(), QRect(-1920, -855, 192, 52));
}

TEST_F(Drag, FrameMoveLeavesTheNoteUntilTheReleaseAndNoOutlineAfter) {
    SetStyles(DragStyle::msFrame, DragStyle::msFill);
    TfrmPostit* note = StuckNote();
    // Delivers what is still queued from making and sticking the note, so that it can't be
    // mistaken below for a change caused by the drag.
    QCoreApplication::processEvents();
    QSignalSpy changes(note, &TfrmPostit::changed);

    mouse.Press(FaceOf(note), {50, 20});
    ASSERT_EQ(Outlines().size(), 1);
    DragOutline* outline = Outlines().front();
    EXPECT_TRUE(outline->isVisible());
    EXPECT_EQ(outline->geometry(), QRect(100, 100, 192, 52));
    mouse.MoveBy(30, 20);
    mouse.MoveBy(10, 0);
    EXPECT_EQ(outline->geometry(), QRect(140, 120, 192, 52));
    EXPECT_EQ(note->geometry(), QRect(100, 100, 192, 52));

    mouse.Release();
    EXPECT_EQ(note->geometry(), QRect(140, 120, 192, 52));
    EXPECT_TRUE(Outlines().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_GT(changes.count(), 0);  // the new place reaches the data file
}

TEST_F(Drag, TheOutlineIsARingThatTakesNoInputAndLeavesTheNoteActive) {
    SetStyles(DragStyle::msFill, DragStyle::msFrame);
    SetAppFlags(afAutoDisp);
    TfrmPostit* note = MakeNote(100, 100);
    note->activateWindow();
    QCoreApplication::processEvents();

    ASSERT_EQ(QApplication::activeWindow(), note);
    mouse.Press(note, {191, 51});
    ASSERT_EQ(Outlines().size(), 1);
    DragOutline* outline = Outlines().front();
    // Activation changes arrive as events. Without this pass the check could read the state from
    // before the ring was shown, and hold even if the ring had taken the activation.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), note);
    EXPECT_TRUE(outline->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(outline->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(outline->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The ring is two pixels thick: column 1 belongs to it and column 2 doesn't. On the far side
    // of 192 x 52 the last two columns are 190 and 191 and the last two rows 50 and 51, so (190,
    // 50) is still inside.
    const QRegion ring = outline->mask();
    EXPECT_TRUE(ring.contains(QPoint(0, 0)));
    EXPECT_TRUE(ring.contains(QPoint(1, 25)));
    EXPECT_FALSE(ring.contains(QPoint(2, 25)));
    EXPECT_FALSE(ring.contains(QPoint(96, 26)));
    EXPECT_TRUE(ring.contains(QPoint(190, 50)));
    // Taking the activation would have stuck the note being resized.
    EXPECT_FALSE(IsStuck(*note));

    mouse.MoveBy(20, 10);
    // The mask has to follow the new size, 192 + 20 = 212 by 52 + 10 = 62, with the hole inset by
    // 2 on all sides, thus 208 x 58. A mask kept from the press would cut the ring off.
    EXPECT_EQ(outline->mask(), QRegion(0, 0, 212, 62).subtracted(QRegion(2, 2, 208, 58)));
    mouse.Release();
    EXPECT_EQ(note->geometry(), QRect(100, 100, 212, 62));
    EXPECT_FALSE(IsStuck(*note));
}

// Under msBoss the modifier at the press decides for the whole drag. Shift added during a drag and
// Shift dropped during one are both tried, for a move and for a resize.
TEST_F(Drag, BossUsesTheOutlineOnlyWhenShiftIsHeldAtThePress) {
    SetStyles(DragStyle::msBoss, DragStyle::msBoss);
    TfrmPostit* note = StuckNote();

    // Shift pressed only later changes nothing: the window follows.
    mouse.Press(FaceOf(note), {50, 20});
    mouse.MoveBy(10, 10, Qt::ShiftModifier);
    EXPECT_EQ(note->geometry(), QRect(110, 110, 192, 52));
    EXPECT_TRUE(Outlines().isEmpty());
    mouse.Release();

    // Shift at the press: the outline to the end, also once Shift is let go.
    mouse.Press(FaceOf(note), {50, 20}, Qt::LeftButton, Qt::ShiftModifier);
    mouse.MoveBy(10, 10);
    EXPECT_EQ(note->geometry(), QRect(110, 110, 192, 52));
    EXPECT_EQ(Outlines().size(), 1);
    mouse.Release();
    EXPECT_EQ(note->geometry(), QRect(120, 120, 192, 52));

    mouse.Press(note, {1, 26}, Qt::LeftButton, Qt::ShiftModifier);
    mouse.MoveBy(-10, 0);
    EXPECT_EQ(note->geometry(), QRect(120, 120, 192, 52));
    mouse.Release();
    EXPECT_EQ(note->geometry(), QRect(110, 120, 202, 52));

    mouse.Press(note, {1, 26});
    mouse.MoveBy(-10, 0, Qt::ShiftModifier);
    EXPECT_EQ(note->geometry(), QRect(100, 120, 212, 52));
    mouse.Release();
}

// Two equal moves from a press on each zone of a 192 x 52 note at (100, 100).
struct ResizeCase {
    const char* zone;
    QPoint press;
    QPoint step;
    QRect after;
};
// Edges that a zone doesn't own ignore the movement. For the left zone, two steps of (-10, 3) put
// the left edge at 100 - 20 = 80 and widen the note to 192 + 20 = 212, while the 6 pixels down are
// dropped. For the top-left zone, (5, 5) twice moves the corner to (110, 110) and leaves 182 x 42.
const ResizeCase kResizeCases[] = {
    {"right", {188, 26}, {10, 3}, {100, 100, 212, 52}},
    {"bottom", {96, 50}, {4, 8}, {100, 100, 192, 68}},
    {"bottom-right", {190, 50}, {5, 5}, {100, 100, 202, 62}},
    {"left", {1, 26}, {-10, 3}, {80, 100, 212, 52}},
    {"top", {96, 1}, {4, -5}, {100, 90, 192, 62}},
    {"top-left", {2, 2}, {5, 5}, {110, 110, 182, 42}},
    {"top-right", {185, 1}, {5, 5}, {100, 110, 202, 42}},
    {"bottom-left", {3, 48}, {-5, 5}, {90, 100, 202, 62}},
};

TEST_F(Drag, EachZoneResizesByItsEdgesInEveryStyle) {
    for (const DragStyle style : {DragStyle::msFill, DragStyle::msFrame}) {
        SetStyles(DragStyle::msFill, style);
        for (const ResizeCase& c : kResizeCases) {
            SCOPED_TRACE(std::string(c.zone) + (style == DragStyle::msFill ? " fill" : " frame"));
            TfrmPostit* note = MakeNote(100, 100);
            mouse.Press(note, c.press);
            mouse.MoveBy(c.step.x(), c.step.y());
            mouse.MoveBy(c.step.x(), c.step.y());
            if (style == DragStyle::msFrame) {
                EXPECT_EQ(note->geometry(), QRect(100, 100, 192, 52));
                ASSERT_EQ(Outlines().size(), 1);
                EXPECT_EQ(Outlines().front()->geometry(), c.after);
            }
            mouse.Release();
            EXPECT_EQ(note->geometry(), c.after);
            EXPECT_TRUE(Outlines().isEmpty());
            delete note;
        }
    }
}

// The pull of -80 asks for a width of 20, and the note stops at 30. The pointer is then at x = 15,
// and the 11 pixels back to 26 change nothing. Only the next 4 count, giving 34. Without the wait
// the edge would run ahead of the returning pointer.
TEST_F(Drag, TheFarEdgeStopsAtTheMinimumAndWaitsForTheMouse) {
    TfrmPostit* note = MakeNote(100, 100);
    note->resize(100, 52);
    mouse.Press(note, {95, 26});  // right, 4 pixels from the edge
    mouse.MoveBy(-80, 0);
    EXPECT_EQ(note->geometry(), QRect(100, 100, 30, 52));
    mouse.MoveBy(11, 0);  // back to 30 - 4: the edge has not moved yet
    EXPECT_EQ(note->geometry(), QRect(100, 100, 30, 52));
    mouse.MoveBy(4, 0);
    EXPECT_EQ(note->geometry(), QRect(100, 100, 34, 52));
    mouse.Release();

    mouse.Press(note, {20, 50});  // bottom
    mouse.MoveBy(0, -60);
    EXPECT_EQ(note->geometry(), QRect(100, 100, 34, 20));
    mouse.Release();
}

// Dragging the left or top edge changes position and size together, so limiting the size alone
// would push the note along. Here 85 pixels to the right would leave a width of 15; the width
// stops at 30 and the left edge at 200 - 30 = 170. The second move, made past the limit, must not
// shift the note further.
TEST_F(Drag, TheNearEdgePastTheMinimumKeepsTheFarEdgeWhereItWas) {
    for (const DragStyle style : {DragStyle::msFill, DragStyle::msFrame}) {
        SCOPED_TRACE(style == DragStyle::msFill ? "fill" : "frame");
        SetStyles(DragStyle::msFill, style);
        TfrmPostit* note = MakeNote(100, 100);
        note->resize(100, 52);
        mouse.Press(note, {4, 26});  // left
        mouse.MoveBy(80, 0);
        mouse.MoveBy(5, 0);
        mouse.Release();
        EXPECT_EQ(note->geometry(), QRect(170, 100, 30, 52));

        // On a note only 30 wide, x = 15 lies between the corner zones, so this press takes the
        // top edge alone. The bottom stays at 152, and 152 - 20 = 132 is the lowest the top can
        // go.
        mouse.Press(note, {15, 3});  // top
        mouse.MoveBy(0, 50);
        mouse.Release();
        EXPECT_EQ(note->geometry(), QRect(170, 132, 30, 20));
        delete note;
    }
}

TEST_F(Drag, LocksBarTheDragsOfALockedNoteOnly) {
    TfrmPostit* note = StuckNote();
    LockNote(*note, CurrentOptions());  // the default options lock moving and resizing

    mouse.Drag(FaceOf(note), {50, 20}, 30, 30);
    mouse.Drag(note, {191, 51}, 30, 30);
    EXPECT_EQ(note->geometry(), QRect(100, 100, 192, 52));
    Mouse::Hover(note, {191, 51});
    EXPECT_EQ(note->cursor().shape(), Qt::ArrowCursor);

    // Without the lock options the same locked note follows.
    SetOptions(CurrentOptions() & (~(ofMoveLock | ofResizeLock)));
    mouse.Drag(FaceOf(note), {50, 20}, 30, 30);
    mouse.Drag(note, {191, 51}, 8, 8);
    EXPECT_EQ(note->geometry(), QRect(130, 130, 200, 60));

    // An unlocked note under the default options moves.
    SetOptions(CurrentOptions() | (ofMoveLock | ofResizeLock));
    UnlockNote(*note);
    mouse.Drag(FaceOf(note), {50, 20}, -30, -30);
    EXPECT_EQ(note->geometry(), QRect(100, 100, 200, 60));
}

TEST_F(Drag, ANoteLockedDuringAnOutlineDragStaysAndTheOutlineGoes) {
    TfrmPostit* note = StuckNoteInAnOutlineDrag();
    mouse.MoveBy(40, 40);
    // The action is triggered directly, since opening the menu cancels an outline drag by itself
    // and would hide whether the lock does. If the release still applied the outline, the note
    // would end at (140, 140).
    note->Menu().Item(QStringLiteral("pumPostit_Lock_Lock"))->trigger();
    mouse.Release();
    EXPECT_EQ(note->geometry(), QRect(100, 100, 192, 52));
    EXPECT_TRUE(Outlines().isEmpty());
}

// The ring is a top-level window, and a deleted note gets no release that could remove it, so
// destroying the note has to take it down.
TEST_F(Drag, ANoteDestroyedDuringAnOutlineDragTakesTheOutlineAlong) {
    TfrmPostit* note = StuckNoteInAnOutlineDrag();
    ASSERT_EQ(Outlines().size(), 1);
    delete note;
    EXPECT_TRUE(Outlines().isEmpty());
}

TEST_F(Drag, OnlyMovesWithTheLeftButtonHeldChangeAnything) {
    TfrmPostit* note = StuckNote();
    mouse.Press(FaceOf(note), {50, 20}, Qt::MiddleButton);
    mouse.MoveBy(30, 30);
    mouse.Release();
    EXPECT_EQ(note->geometry(), QRect(100, 100, 192, 52));

    // The middle button draws the outline of an outline style all the same, which then stays put.
    SetStyles(DragStyle::msFrame, DragStyle::msFrame);
    // The release has to remove the ring for this button too, yet must not give its geometry to
    // the note.
    mouse.Press(note, {191, 51}, Qt::MiddleButton);
    EXPECT_EQ(Outlines().size(), 1);
    mouse.MoveBy(30, 30);
    mouse.Release();
    EXPECT_EQ(note->geometry(), QRect(100, 100, 192, 52));
    EXPECT_TRUE(Outlines().isEmpty());
}

TEST_F(Drag, AReleaseThatNeverCameCancelsTheOutlineDragAtTheNextMove) {
    TfrmPostit* note = StuckNoteInAnOutlineDrag();
    mouse.MoveBy(40, 40);
    // A move with no button down shows that the button went up unnoticed. The drag is dropped, not
    // completed, otherwise the note would jump to (140, 140).
    Mouse::Hover(FaceOf(note), {60, 30});
    EXPECT_TRUE(Outlines().isEmpty());
    EXPECT_EQ(note->geometry(), QRect(100, 100, 192, 52));
}

TEST_F(Drag, APressOnAnotherNoteTakesAwayTheRingOfADragWhoseReleaseNeverCame) {
    SetStyles(DragStyle::msFrame, DragStyle::msFrame);
    TfrmPostit* left = StuckNote();
    TfrmPostit* right = MakeNote(400, 100);
    mouse.Press(FaceOf(left), {50, 20});
    mouse.MoveBy(40, 40);
    ASSERT_EQ(Outlines().size(), 1);

    // A second mouse with its own state, so that the press on the left note stays open while the
    // right one is pressed.
    Mouse other;
    other.Press(right, {191, 51});
    ASSERT_EQ(Outlines().size(), 1);
    EXPECT_EQ(Outlines().front()->geometry(), right->geometry());
    other.Release();
    EXPECT_TRUE(Outlines().isEmpty());
    // The lost release arrives at last: the left note stays where it was.
    mouse.Release();
    EXPECT_EQ(left->geometry(), QRect(100, 100, 192, 52));
}

TEST_F(Drag, OpeningTheMenuCancelsAnOutlineDrag) {
    SetStyles(DragStyle::msFrame, DragStyle::msFrame);
    struct Case {
        const char* what;
        bool onFace;
        QPoint press;
    };
    const Case cases[] = {{"resize by the frame", false, {191, 51}},
                          {"move by the face", true, {50, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmPostit* note = StuckNote();
        QWidget* control = c.onFace ? static_cast<QWidget*>(FaceOf(note)) : note;
        mouse.Press(control, c.press);
        mouse.MoveBy(40, 30);
        ASSERT_EQ(Outlines().size(), 1);

        // The right button while the left one is held opens the menu, which takes the mouse.
        QMouseEvent right(QEvent::MouseButtonPress, QPointF(c.press + QPoint(40, 30)),
                          QPointF(control->mapToGlobal(c.press + QPoint(40, 30))), Qt::RightButton,
                          Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(control, &right);
        ASSERT_TRUE(MenuOf(note)->isVisible());
        EXPECT_TRUE(Outlines().isEmpty());
        MenuOf(note)->close();
        // This release comes after the drag was cancelled, so the 40 and 30 pixels travelled must
        // change neither the place nor the size.
        mouse.Release();
        // Much later the mouse crosses the note again.
        Mouse::Hover(control, c.press);
        EXPECT_TRUE(Outlines().isEmpty());
        EXPECT_EQ(note->geometry(), QRect(100, 100, 192, 52));
        note->Peel();
    }
}

// The widget a press at a point of the note lands on, as the platform routes it.
QWidget* UnderMouse(TfrmPostit* note, QPoint at) {
    // childAt finds the innermost visible child, so over the text it gives the editor's viewport
    // and not the editor. It gives null where no child covers the point, as on the frame.
    QWidget* child = note->childAt(at);
    return child != nullptr ? child : note;
}

TEST_F(Drag, AnEditedNoteIsNotMovedByItsTextButResizedByItsFrame) {
    TfrmPostit* note = MakeNote(100, 100);
    QWidget* text = UnderMouse(note, {50, 20});
    ASSERT_EQ(text, EditorOf(note)->viewport());
    mouse.Press(text, text->mapFrom(note, QPoint(50, 20)));
    mouse.MoveBy(30, 30);
    mouse.Release();
    EXPECT_EQ(note->geometry(), QRect(100, 100, 192, 52));

    ASSERT_EQ(UnderMouse(note, {191, 26}), note);
    mouse.Drag(note, {191, 26}, 30, 30);
    EXPECT_EQ(note->geometry(), QRect(100, 100, 222, 52));
}

TEST_F(Drag, TheCursorShowsTheZoneAndTheFaceTakesItBack) {
    TfrmPostit* note = StuckNote();
    // At the top right the corner zone reaches nine pixels along the edge: x = 183 still gives the
    // diagonal cursor and x = 182 the vertical one.
    const std::pair<QPoint, Qt::CursorShape> cases[] = {
        {{96, 0}, Qt::SizeVerCursor},    {{96, 51}, Qt::SizeVerCursor},
        {{0, 26}, Qt::SizeHorCursor},    {{191, 26}, Qt::SizeHorCursor},
        {{183, 1}, Qt::SizeBDiagCursor}, {{8, 50}, Qt::SizeBDiagCursor},
        {{8, 1}, Qt::SizeFDiagCursor},   {{190, 50}, Qt::SizeFDiagCursor},
        {{182, 1}, Qt::SizeVerCursor},   {{96, 26}, Qt::ArrowCursor},
    };
    for (const auto& [at, shape] : cases) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        Mouse::Hover(note, at);
        EXPECT_EQ(note->cursor().shape(), shape);
    }
    Mouse::Hover(note, {191, 26});
    // The cursor is set on the note, and a child without its own cursor shows its parent's, so
    // entering the face has to reset it there.
    Mouse::Hover(FaceOf(note), {50, 20});
    EXPECT_EQ(note->cursor().shape(), Qt::ArrowCursor);

    // Under the resize lock the frame shows no sizing cursor, also not one from before the lock.
    Mouse::Hover(note, {191, 26});
    LockNote(*note, CurrentOptions());
    Mouse::Hover(note, {191, 26});
    EXPECT_EQ(note->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
