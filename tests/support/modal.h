#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Waits in the event loop until condition holds; false after timeoutMs. Use it as
// EXPECT_TRUE(WaitUntil(...)) or ASSERT_TRUE: Qt Test's own check macros only return from a
// GoogleTest body and let the test pass.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// Every visible dialog is rejected: what a test does when its own action did not close one, so
// that exec() returns and the test can fail instead of waiting for ever.
inline void RejectOpenDialogs() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
            dialog->reject();
        }
    }
}

// Acts on the first visible window of type T as soon as it shows, from the event loop that a
// modal exec() runs, and acts again every 100 ms while it stays open (a dialog may refuse the
// first accept while it is still settling). When T has not appeared and closed within
// deadlineMs, the test fails with a message and every open dialog is rejected.
template <class T>
void WhenShown(std::function<void(T*)> act, int deadlineMs = 5000) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    auto lastAct = std::make_shared<QElapsedTimer>();
    // The one dialog this call acts on: the next test step may already show another T.
    auto target = std::make_shared<QPointer<T>>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        const bool actedBefore = lastAct->isValid();
        if (actedBefore && (target->isNull() || !(*target)->isVisible())) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (clock->elapsed() > deadlineMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << (actedBefore ? "the dialog did not close after the test acted on it"
                                          : "the dialog did not appear");
            RejectOpenDialogs();
            return;
        }
        if (!actedBefore) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* candidate = qobject_cast<T*>(widget);
                    candidate && candidate->isVisible()) {
                    *target = candidate;
                    break;
                }
            }
        }
        if (!target->isNull() && (!actedBefore || lastAct->elapsed() >= 100)) {
            lastAct->start();
            act(target->data());
        }
    });
    timer->start(10);
}
