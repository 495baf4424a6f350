/*
 * Shows a message in a window that never takes the keyboard: Tell sets the text, sizes and places
 * the window, then starts the timer that hides it, and the close button hides it earlier.
 */
#include "app/notice_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

NoticeWindow::NoticeWindow(QWidget* parent)
    // A tooltip's window: no window manager gives it the keyboard or a task-bar button.
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      text_(new QLabel(this)) {
    setObjectName(QStringLiteral("frmNotice"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    // The selector names this window alone, so the label and the button inside get no border.
    setStyleSheet(QStringLiteral("#frmNotice { border: 1px solid palette(mid); }"));
    text_->setObjectName(QStringLiteral("lblNotice"));
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::NoTextInteraction);
    text_->setMaximumWidth(420);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("btnNoticeClose"));
    close->setText(QStringLiteral("×"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(close, 0, Qt::AlignTop);
    closing_.setSingleShot(true);
    closing_.setInterval(kShownMs);
    connect(&closing_, &QTimer::timeout, this, &QWidget::hide);
}

void NoticeWindow::Tell(const QString& text) {
    text_->setText(text);
    // The size must be settled first, because the place is reckoned from width() and height().
    adjustSize();
    PlaceInTheCorner();
    show();
    // Starting a running timer begins it anew, so a second message gets its full 8000 ms.
    closing_.start();
}

QString NoticeWindow::Text() const {
    return text_->text();
}

void NoticeWindow::PlaceInTheCorner() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    constexpr int kMargin = 16;
    // In an area of 1920 by 1040 at 0,0, right() is 1919 and bottom() 1039, so a 300 by 60 window
    // goes to 1603,963.
    move(area.right() - width() - kMargin, area.bottom() - height() - kMargin);
}
