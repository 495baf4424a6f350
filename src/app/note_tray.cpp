/*
 * Builds the tray icon's menu once from the TrayMenuItems table and turns a chosen entry into a
 * TrayCommand that reaches Run through the event loop. Run either acts on its own or hands the
 * note used last to the matching note command. Captions are set again whenever the menu is about
 * to open, since the language may have changed, and the tool tip also follows notes joining and
 * leaving the form list. shownTray lets the static Notify find the icon without being given a
 * tray.
 */
#include "app/note_tray.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "app/program_settings.h"
#include "note/postit_env.h"
#include "note/postit_list.h"
#include "note/postit_new.h"
#include "note/postit_program.h"
#include "note/postit_window.h"
#include "note_rules/tray_menu.h"
#include "platform/application.h"
#include "platform/main_form.h"
#include "platform/screen.h"
#include "platform/std_strings.h"

namespace {

// The note that the tray's commands act for: the one used last.
TfrmPostit* LastUsedNote() {
    // Relies on AllNotes putting the note used last at the front, the order RaiseAllNotes counts
    // on too.
    const QList<TfrmPostit*> notes = TfrmPostit::AllNotes();
    return notes.isEmpty() ? nullptr : notes.front();
}

// The tray of this run; a program has one.
NoteTray* shownTray = nullptr;

}  // namespace

NoteTray::NoteTray(ProgramSettings& settings, QObject* parent)
    : QObject(parent),
      settings_(settings),
      icon_(new QSystemTrayIcon(QApplication::windowIcon(), this)),
      menu_(new QMenu) {
    menu_->setObjectName(QStringLiteral("pumTray"));
    for (const TrayMenuItem& item : TrayMenuItems()) {
        if (item.separatorBefore) {
            menu_->addSeparator();
        }
        // Made without a caption: PrepareMenu finds the action again by its object name and sets
        // the text in the current language.
        QAction* action = menu_->addAction(QString());
        action->setObjectName(FromStd(item.name));
        const TrayCommand command = item.command;
        // Queued, so that a command opening a modal dialog runs after the menu has closed.
        connect(action, &QAction::triggered, this, [this, command] {
            // With this as the context, a command still waiting when the tray is destroyed is
            // dropped instead of running on a dead object.
            QTimer::singleShot(0, this, [this, command] { Run(command); });
        });
    }
    shownTray = this;
    connect(menu_, &QMenu::aboutToShow, this, &NoteTray::PrepareMenu);
    PrepareMenu();
    icon_->setContextMenu(menu_);
    connect(icon_, &QSystemTrayIcon::activated, this, [](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger) {
            RaiseAllNotes();
        }
    });
    // The form list announces a removal while the form is half destroyed: count afterwards.
    const auto later = [this] { QTimer::singleShot(0, this, &NoteTray::UpdateToolTip); };
    connect(&Screen::instance(), &Screen::formAdded, this, later);
    connect(&Screen::instance(), &Screen::formRemoved, this, later);
    UpdateToolTip();
    const auto follow = [this] { SetWanted((settings_.Flags() & afTrayIcon) != 0); };
    connect(&settings_, &ProgramSettings::changed, this, follow);
    // Called once by hand, because the signal tells only of later changes.
    follow();
}

NoteTray::~NoteTray() {
    // A tray made later may have taken the place, and its pointer must stay.
    if (shownTray == this) {
        shownTray = nullptr;
    }
    // The menu has no parent and setContextMenu takes no ownership, so it is deleted here; the
    // icon is a child of this object.
    delete menu_;
}

bool NoteTray::Notify(const QString& text) {
    // An icon hidden by the settings counts as none, and so does a system whose tray shows no
    // messages.
    if (shownTray == nullptr || !shownTray->icon_->isVisible() ||
        !QSystemTrayIcon::supportsMessages()) {
        return false;
    }
    shownTray->icon_->showMessage(Application::instance().Title(), text,
                                  QSystemTrayIcon::Information);
    return true;
}

void NoteTray::SetWanted(bool wanted) {
    // The wish is kept apart from what is visible: without a tray Wanted() can be true while the
    // icon stays hidden. The tray is looked for only during this call.
    wanted_ = wanted;
    icon_->setVisible(wanted && QSystemTrayIcon::isSystemTrayAvailable());
}

void NoteTray::PrepareMenu() {
    UpdateToolTip();
    const bool english = English();
    const QList<QAction*> actions = menu_->actions();
    for (const TrayMenuItem& item : TrayMenuItems()) {
        const QString name = FromStd(item.name);
        for (QAction* action : actions) {
            // Matched by name and not by position, because the menu's actions include the
            // separators.
            if (action->objectName() == name) {
                action->setText(FromStd(TrayCaption(item, english)));
            }
        }
    }
}

bool NoteTray::English() const {
    return (settings_.Options() & ofEnglish) != 0;
}

void NoteTray::UpdateToolTip() {
    const auto count = static_cast<int>(TfrmPostit::AllNotes().size());
    icon_->setToolTip(FromStd(TrayToolTip(count, English())));
}

void NoteTray::RaiseAllNotes() {
    const QList<TfrmPostit*> notes = TfrmPostit::AllNotes();
    // Least recently used first, so that the one used last ends on top.
    for (auto it = notes.crbegin(); it != notes.crend(); ++it) {
        (*it)->raise();
    }
    // raise() changes only the stacking order; the keyboard needs this separate request.
    if (!notes.isEmpty()) {
        notes.front()->activateWindow();
    }
}

void NoteTray::Run(TrayCommand command) {
    // The note's own commands act for the note used last, as if chosen from its menu.
    const auto forLastNote = [](void (*noteCommand)(TfrmPostit&)) {
        if (TfrmPostit* note = LastUsedNote()) {
            noteCommand(*note);
        }
    };
    switch (command) {
        case TrayCommand::NewNote:
            forLastNote(pumPostit_New_NewClick);
            break;
        case TrayCommand::RaiseAll:
            RaiseAllNotes();
            break;
        case TrayCommand::NoteList:
            forLastNote(pumPostit_ListClick);
            break;
        case TrayCommand::Settings:
            forLastNote(pumPostit_EnvClick);
            break;
        case TrayCommand::Help:
            forLastNote(pumPostit_HelpClick);
            break;
        case TrayCommand::Version:
            ShowVersionWindow();
            break;
        case TrayCommand::Exit:
            CloseMainForm();
            break;
    }
}
