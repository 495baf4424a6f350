#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include "note/postit_window.h"
#include "support/modal.h"
#include "support/note_parts.h"

// The item of the open menu that shows this caption; nullptr when none does.
inline QAction* Shown(QMenu* menu, const QString& caption) {
    for (QAction* action : menu->actions()) {
        if (action->text() == caption && action->isVisible()) {
            return action;
        }
    }
    return nullptr;
}

// Opens the note's menu with the right button and clicks down the captions as a user does.
inline void ChooseByMouse(TfrmPostit* note, const QStringList& captions) {
    QTest::mousePress(EditorOf(note)->isVisible() ? EditorOf(note)->viewport()
                                                  : static_cast<QWidget*>(FaceOf(note)),
                      Qt::RightButton, {}, QPoint(10, 10));
    QMenu* menu = MenuOf(note);
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << "the menu did not open";
    for (const QString& caption : captions) {
        QAction* action = Shown(menu, caption);
        ASSERT_NE(action, nullptr) << "no item shows " << caption.toStdString();
        ASSERT_TRUE(action->isEnabled()) << caption.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        if (action->menu() != nullptr) {
            menu = action->menu();
            ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }))
                << caption.toStdString() << " did not open its submenu";
        }
    }
    EXPECT_TRUE(WaitUntil([&] { return !MenuOf(note)->isVisible(); }));
}
