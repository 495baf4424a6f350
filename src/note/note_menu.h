#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <set>
#include <string_view>

#include "records/note_flags.h"
#include "settings/option_flags.h"

class QAction;
class QKeyEvent;
class QKeySequence;
class QMenu;
class QPoint;
class QWidget;
struct NoteMenuItem;

// What a menu runs: the owner's command for an item, by the item's name.
struct MenuCommands {
    std::function<bool(std::string_view item)> exists;
    std::function<void(std::string_view item)> run;
};

// A note's popup menu: the QMenu, its items, their enabled states, captions and shortcuts, each
// item bound to its command. Most notes never show their menu, so the QMenu and its items are made
// when first needed; until then the menu keeps the states that were set on it and runs the
// shortcuts itself.
class NoteMenu : public QObject {
    Q_OBJECT

  public:
    NoteMenu(QWidget* owner, MenuCommands commands, bool shortcutsOn);

    // The QMenu, made at the first call.
    QMenu* menu();
    // The item of that name, made with all the others at the first call; nullptr for none.
    QAction* Item(const QString& name);

    bool Enabled(std::string_view item);
    void SetEnabled(std::string_view item, bool enabled);
    // Sets or removes the Ctrl shortcuts of every item that has one.
    void SetShortcutsOn(bool on);
    // Runs the item whose shortcut was pressed; false when no item has it.
    bool RunShortcut(const QKeyEvent& event);
    // Captions for these flags and language, and whether the peel-off submenu is offered.
    void PrepareToShow(NoteFlags flags, OptionFlags options, int noteCount);
    void PopupAt(const QPoint& globalPos);
    // As from the Menu key: opened as by a right click, nothing selected, no submenu open.
    void PopupByKey(const QPoint& globalPos);

  signals:
    void aboutToShow();

  private:
    void MakeItems();
    bool Runnable(std::string_view item) const;
    QKeySequence Shortcut(const NoteMenuItem& item);
    void Run(const NoteMenuItem& item);

    QWidget* owner_;
    QMenu* menu_ = nullptr;
    MenuCommands commands_;
    bool made_ = false;
    bool shortcutsOn_;
    std::set<std::string_view> disabled_;  // until the items are made
};
