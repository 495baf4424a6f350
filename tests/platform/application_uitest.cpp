/*
 * Drives the one shared Application object and watches what it passes on: message boxes to the
 * installed dialogs, help requests to the attached handler, and the loss of activity to the
 * deactivation handler. The object outlives a test, so handlers set here are taken off again
 * before the locals they capture go away.
 */
#include "core/captions.h"
#include "platform/application.h"
#include "support/scripted_dialogs.h"

#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ApplicationTest, MessageBoxesGoThroughTheDialogSeam) {
    Application& app = Application::instance();
    ASSERT_EQ(app.Title(), QString::fromUtf8(captions::kApplication));
    ScriptedDialogs dialogs;
    QWidget note;

    app.MessageBox(QStringLiteral("ファイルが見つかりません"), app.Title(), MB_ICONWARNING, &note);
    // ShowError takes only the text; the caption and the error icon checked below are its own.
    app.ShowError(QStringLiteral("'x' は整数ではありません"));

    const auto boxes = dialogs.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("ファイルが見つかりません"));
    EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
    EXPECT_EQ(boxes[0].parent, &note);
    EXPECT_EQ(boxes[1].text, QStringLiteral("'x' は整数ではありません"));
    EXPECT_EQ(boxes[1].caption, QString::fromUtf8(captions::kApplication));
    EXPECT_EQ(boxes[1].flags, MB_ICONERROR);
}

TEST(ApplicationTest, HelpRequestsArePassedToTheHelpWindow) {
    Application& app = Application::instance();
    app.HelpCommand(HELP_INDEX, 0);  // nothing attached: nothing happens
    std::vector<std::pair<int, int>> passed;
    Application::HelpHandler before = app.SetOnHelp([&](const Application::HelpRequest& request) {
        passed.emplace_back(request.command, request.data);
    });
    app.HelpCommand(HELP_INDEX, 0);
    app.HelpContext(110);
    app.HelpCommand(HELP_QUIT, 0);
    // Attaching gives back the handler it replaces, so that it can be put back later.
    const Application::HelpHandler replaced = app.SetOnHelp(std::move(before));
    ASSERT_TRUE(replaced);
    // The replaced handler still writes into passed, so a direct call adds the fourth entry.
    replaced({HELP_CONTEXT, 120});
    EXPECT_EQ(passed,
              (std::vector<std::pair<int, int>>{
                  {HELP_INDEX, 0}, {HELP_CONTEXT, 110}, {HELP_QUIT, 0}, {HELP_CONTEXT, 120}}));
}

TEST(ApplicationTest, DeactivationIsReportedOnlyWhenTheApplicationStopsBeingActive) {
    Application& app = Application::instance();
    int calls = 0;
    app.SetOnDeactivate([&] { ++calls; });
    // Kept so that the last emit can leave Qt's listeners with the true state.
    const Qt::ApplicationState real = QGuiApplication::applicationState();

    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(calls, 0);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(calls, 1);
    // Inactive to Hidden is no second loss of activity, so the count stays at 1; only after Active
    // does the next state count again.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_EQ(calls, 1);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
    EXPECT_EQ(calls, 2);

    app.NotifyDeactivated();
    EXPECT_EQ(calls, 3);
    app.SetOnDeactivate(nullptr);
    app.NotifyDeactivated();  // no handler: nothing happens
    emit qGuiApp->applicationStateChanged(real);
}

}  // namespace
