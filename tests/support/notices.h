#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

#include <vector>

#include "app/notice_window.h"

// The notices on the screen now, in no order.
inline std::vector<NoticeWindow*> ShownNotices() {
    std::vector<NoticeWindow*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* notice = qobject_cast<NoticeWindow*>(window); notice && notice->isVisible()) {
            shown.push_back(notice);
        }
    }
    return shown;
}

// The texts of the notices shown now, which are then closed as a user would: a notice shown
// again afterwards was told again.
inline std::vector<QString> TakeNotices() {
    std::vector<QString> texts;
    for (NoticeWindow* notice : ShownNotices()) {
        texts.push_back(notice->Text());
        notice->hide();
    }
    return texts;
}
