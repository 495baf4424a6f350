#pragma once

#include <QWidget>

#include "platform/application.h"

class SettingsSource;

class QPushButton;
class QTextBrowser;
class QUrl;

// The program's own help: its pages are compiled in, in Japanese and in English (the menu
// language). One window at most; every request raises it. An ordinary, resizable window with a
// task-bar entry; it keeps nothing when it closes. Escape and Ctrl+W close it.
class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    // Makes the help window the receiver of the application's help requests, in the language
    // that the settings' options choose.
    static void Attach(const SettingsSource& settings);
    // HELP_INDEX: contents; HELP_CONTEXT: that topic (the contents for an unknown number);
    // HELP_QUIT: closes the window if it is open.
    static void Request(const Application::HelpRequest& request);
    // The open help window, or nullptr.
    static HelpWindow* Current();

    // The page a request shows, in the language the options choose.
    static QUrl PageOf(int command, int context, bool english);

  private:
    HelpWindow();
    void ShowPage(const QUrl& page, bool english);
    // Centred over the window the help was asked from, kept on its screen; with none, centred
    // on the monitor under the pointer.
    void PlaceOver(const QWidget* from);
    void RaiseOverModalDialog();

    QTextBrowser* brwHelp;
    QPushButton* btnHelp_Contents;
    QPushButton* btnHelp_Back;
    QPushButton* btnHelp_Forward;
};
