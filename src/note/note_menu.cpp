/*
 * Builds a note's popup menu from the NoteMenuItems table, and only once its actions are needed.
 * Until then disabled_ holds the items switched off and shortcutsOn_ tells whether shortcuts
 * apply; MakeItems carries both over into the actions, which hold the state from then on. Enabled,
 * SetEnabled, Shortcut and Run therefore branch on made_. RunShortcut matches keys against the
 * table and can run a command without the menu having been built.
 */
#include "note/note_menu.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>
#include <map>

#include "note_rules/menu_items.h"
#include "platform/help_context.h"
#include "platform/std_strings.h"

namespace {

// Relies on Qt's key codes for capital letters and digits being their ASCII codes: 'Z' is 0x5A, as
// is Qt::Key_Z. Callers rule out '\0', which stands for no shortcut.
QKeySequence DesignedShortcut(const NoteMenuItem& item) {
    return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(item.shortcut));
}

// The table does not mark submenus; an item is one when another item names it as parent.
bool HasChildren(const NoteMenuItem& item) {
    return std::ranges::any_of(NoteMenuItems(),
                               [&](const auto& other) { return other.parent == item.name; });
}

}  // namespace

NoteMenu::NoteMenu(QWidget* owner, MenuCommands commands, bool shortcutsOn)
    : QObject(owner), owner_(owner), commands_(std::move(commands)), shortcutsOn_(shortcutsOn) {}

QMenu* NoteMenu::menu() {
    // Creates the menu without its items, so a menu that exists is not yet proof that MakeItems
    // has run; made_ tells that.
    if (menu_ == nullptr) {
        menu_ = new QMenu(owner_);
        menu_->setObjectName(QStringLiteral("pumPostit"));
        SetHelpContext(menu_, kNoteMenuHelpContext);
        connect(menu_, &QMenu::aboutToShow, this, &NoteMenu::aboutToShow);
    }
    return menu_;
}

void NoteMenu::MakeItems() {
    if (made_) {
        return;
    }
    made_ = true;
    QMenu* top = menu();
    std::map<std::string_view, QMenu*> submenus;
    for (const NoteMenuItem& item : NoteMenuItems()) {
        // The table must list a submenu before the items in it: at() throws for a parent not met
        // yet.
        QMenu* parent = item.parent.empty() ? top : submenus.at(item.parent);
        const QString caption = FromStd(item.japanese);
        QAction* action = nullptr;
        if (item.separator) {
            action = parent->addSeparator();
            action->setEnabled(false);
        } else if (HasChildren(item)) {
            QMenu* submenu = parent->addMenu(caption);
            submenu->setObjectName(FromStd(item.name));
            submenus[item.name] = submenu;
            action = submenu->menuAction();
        } else {
            action = parent->addAction(caption);
            if (Runnable(item.name)) {
                // The action keeps only a view of the name, so the table's strings must outlive
                // the menu.
                const std::string_view name = item.name;
                connect(action, &QAction::triggered, this, [this, name] { commands_.run(name); });
            } else {
                // A command that is not there yet is shown as unavailable, never as silent.
                action->setEnabled(false);
            }
        }
        action->setObjectName(FromStd(item.name));
        action->setData(item.helpContext);
        if (item.shortcut != '\0') {
            if (shortcutsOn_) {
                action->setShortcut(DesignedShortcut(item));
            }
            // The note runs its shortcuts itself, so that they also win over the editor's keys.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        // Carries over what SetEnabled noted before there were actions. It comes after the check
        // for a command and can only switch off, so it never enables an item that has none.
        if (disabled_.contains(item.name)) {
            action->setEnabled(false);
        }
    }
    disabled_.clear();
}

QAction* NoteMenu::Item(const QString& name) {
    MakeItems();
    // The search is recursive, so it also finds actions inside submenus. A submenu and its action
    // share one object name, but only the action is of the type looked for.
    for (QAction* action : menu_->findChildren<QAction*>()) {
        if (action->objectName() == name) {
            return action;
        }
    }
    return nullptr;
}

bool NoteMenu::Runnable(std::string_view item) const {
    const NoteMenuItem* designed = FindNoteMenuItem(item);
    // Only a plain item needs a command. A separator, a submenu or a name outside the table passes
    // without one.
    return designed == nullptr || designed->separator || HasChildren(*designed) ||
           commands_.exists(item);
}

bool NoteMenu::Enabled(std::string_view item) {
    if (!made_) {
        return !disabled_.contains(item) && Runnable(item);
    }
    QAction* action = Item(FromStd(item));
    return action != nullptr && action->isEnabled();
}

void NoteMenu::SetEnabled(std::string_view item, bool enabled) {
    if (made_) {
        if (QAction* action = Item(FromStd(item))) {
            // An item without its command stays unavailable whatever the locks say.
            action->setEnabled(enabled && Runnable(item));
        }
    } else if (enabled) {
        disabled_.erase(item);
    } else {
        disabled_.insert(item);
    }
}

void NoteMenu::SetShortcutsOn(bool on) {
    // Kept even before the menu is built, since MakeItems and Shortcut read it later.
    shortcutsOn_ = on;
    if (!made_) {
        return;
    }
    for (const NoteMenuItem& item : NoteMenuItems()) {
        if (item.shortcut != '\0') {
            Item(FromStd(item.name))->setShortcut(on ? DesignedShortcut(item) : QKeySequence());
        }
    }
}

QKeySequence NoteMenu::Shortcut(const NoteMenuItem& item) {
    if (made_) {
        return Item(FromStd(item.name))->shortcut();
    }
    return shortcutsOn_ && item.shortcut != '\0' ? DesignedShortcut(item) : QKeySequence();
}

bool NoteMenu::RunShortcut(const QKeyEvent& event) {
    // Ctrl must be the only one of these four held, so Ctrl+Shift+C is left alone; other
    // modifiers, such as the keypad's, are ignored.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier |
                              Qt::MetaModifier)) != Qt::ControlModifier) {
        return false;
    }
    const QKeySequence pressed(Qt::CTRL | static_cast<Qt::Key>(event.key()));
    for (const NoteMenuItem& item : NoteMenuItems()) {
        // With shortcuts off Shortcut gives an empty sequence, which equals no pressed key.
        if (item.shortcut == '\0' || Shortcut(item) != pressed) {
            continue;
        }
        // An item runs only while it and the submenu holding it are enabled.
        if (Enabled(item.name) && (item.parent.empty() || Enabled(item.parent))) {
            Run(item);
        }
        // A matching key counts as handled even when its item is disabled and nothing ran.
        return true;
    }
    return false;
}

void NoteMenu::Run(const NoteMenuItem& item) {
    // A built menu goes through the action, which ignores the trigger while disabled; without
    // actions the command is called directly.
    if (made_) {
        Item(FromStd(item.name))->trigger();
    } else if (commands_.exists(item.name)) {
        commands_.run(item.name);
    }
}

void NoteMenu::PrepareToShow(NoteFlags flags, OptionFlags options, int noteCount) {
    // Item builds the menu if need be, so this may be the call that first makes the actions. The
    // result replaces whatever SetEnabled last set for this item.
    Item(QStringLiteral("pumPostit_Del"))->setEnabled(PopupDelEnabled(flags, options, noteCount));
    const bool english = (options & ofEnglish) != 0;
    for (const NoteMenuItem& item : NoteMenuItems()) {
        // A separator drawn with a caption would show its "-".
        if (!item.separator) {
            Item(FromStd(item.name))->setText(FromStd(MenuCaption(item, english, flags)));
        }
    }
}

void NoteMenu::PopupAt(const QPoint& globalPos) {
    // The items must exist before popup, which sizes and places the menu by its contents.
    MakeItems();
    menu()->popup(globalPos);
}

void NoteMenu::PopupByKey(const QPoint& globalPos) {
    // As a right click opens it: selecting an item with a submenu would open that submenu, and
    // the arrow keys walk the menu from its first or last item anyway.
    PopupAt(globalPos);
}
