// The note's popup menu and its commands.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>
#include <map>

#include "core/captions.h"
#include "core/file_access.h"
#include "core/program_paths.h"
#include "note/postit_window.h"
#include "note_rules/menu_items.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/main_form.h"
#include "platform/screen.h"
#include "records/history_file.h"
#include "settings/ini_file.h"
#include "settings/settings_readers.h"

namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr const char* kBitmapFilter = "ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp";

int NoteCount() {
    return static_cast<int>(TfrmPostit::AllNotes().size());
}

using Handler = void (TfrmPostit::*)();

constexpr std::pair<std::string_view, Handler> kHandlers[] = {
    {"pumPostit_New_New", &TfrmPostit::pumPostit_New_NewClick},
    {"pumPostit_New_Copy", &TfrmPostit::pumPostit_New_CopyClick},
    {"pumPostit_Edit", &TfrmPostit::pumPostit_EditClick},
    {"pumPostit_Del_Del", &TfrmPostit::pumPostit_Del_DelClick},
    {"pumPostit_Del_Log", &TfrmPostit::pumPostit_Del_LogClick},
    {"pumPostit_Font", &TfrmPostit::pumPostit_FontClick},
    {"pumPostit_BColor", &TfrmPostit::pumPostit_BColorClick},
    {"pumPostit_Image_Just", &TfrmPostit::pumPostit_Image_JustClick},
    {"pumPostit_Image_Stretch", &TfrmPostit::pumPostit_Image_StretchClick},
    {"pumPostit_Image_Del", &TfrmPostit::pumPostit_Image_DelClick},
    {"pumPostit_Top", &TfrmPostit::pumPostit_TopClick},
    {"pumPostit_Lock_Lock", &TfrmPostit::pumPostit_Lock_LockClick},
    {"pumPostit_Lock_All", &TfrmPostit::pumPostit_Lock_AllClick},
    {"pumPostit_Lock_Unlock", &TfrmPostit::pumPostit_Lock_UnlockClick},
    {"pumPostit_Help", &TfrmPostit::pumPostit_HelpClick},
    {"pumPostit_Ver", &TfrmPostit::pumPostit_VerClick},
    {"pumPostit_Close", &TfrmPostit::pumPostit_CloseClick},
};

// The command an item runs; nullptr for a submenu, a separator or an item without one.
Handler HandlerOf(std::string_view name) {
    for (const auto& [item, handler] : kHandlers) {
        if (item == name) {
            return handler;
        }
    }
    return nullptr;
}

QKeySequence DesignedShortcut(const NoteMenuItem& item) {
    return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(item.shortcut));
}

}  // namespace

void TfrmPostit::BuildMenu() {
    pumPostit = new QMenu(this);
    pumPostit->setObjectName(QStringLiteral("pumPostit"));
    connect(pumPostit, &QMenu::aboutToShow, this, &TfrmPostit::pumPostitPopup);
}

void TfrmPostit::MakeMenuItems() {
    if (menuItemsMade_) {
        return;
    }
    menuItemsMade_ = true;
    std::map<std::string_view, QMenu*> submenus;
    for (const NoteMenuItem& item : NoteMenuItems()) {
        QMenu* parent = item.parent.empty() ? pumPostit : submenus.at(item.parent);
        const QString name = FromView(item.name);
        const QString caption = FromView(item.japanese);
        QAction* action = nullptr;
        const bool hasChildren = std::ranges::any_of(
            NoteMenuItems(), [&](const auto& other) { return other.parent == item.name; });
        if (item.separator) {
            action = parent->addSeparator();
            action->setEnabled(false);
        } else if (hasChildren) {
            QMenu* submenu = parent->addMenu(caption);
            submenu->setObjectName(name);
            submenus[item.name] = submenu;
            action = submenu->menuAction();
        } else {
            action = parent->addAction(caption);
        }
        action->setObjectName(name);
        action->setData(item.helpContext);
        if (item.shortcut != '\0') {
            if (shortcutsOn_) {
                action->setShortcut(DesignedShortcut(item));
            }
            // The note runs its shortcuts itself, so that they also win over the editor's keys.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        if (disabledItems_.contains(item.name)) {
            action->setEnabled(false);
        }
        if (const Handler handler = HandlerOf(item.name)) {
            connect(action, &QAction::triggered, this, handler);
        }
    }
    disabledItems_.clear();
}

QAction* TfrmPostit::MenuItem(const QString& name) {
    MakeMenuItems();
    for (QAction* action : pumPostit->findChildren<QAction*>()) {
        if (action->objectName() == name) {
            return action;
        }
    }
    return nullptr;
}

bool TfrmPostit::ItemEnabled(std::string_view name) {
    if (!menuItemsMade_) {
        return !disabledItems_.contains(name);
    }
    return MenuItem(FromView(name))->isEnabled();
}

void TfrmPostit::SetItemEnabled(std::string_view name, bool enabled) {
    if (menuItemsMade_) {
        MenuItem(FromView(name))->setEnabled(enabled);
    } else if (enabled) {
        disabledItems_.erase(name);
    } else {
        disabledItems_.insert(name);
    }
}

QKeySequence TfrmPostit::ItemShortcut(const NoteMenuItem& item) {
    if (menuItemsMade_) {
        return MenuItem(FromView(item.name))->shortcut();
    }
    return shortcutsOn_ && item.shortcut != '\0' ? DesignedShortcut(item) : QKeySequence();
}

bool TfrmPostit::RunShortcut(const QKeyEvent* event) {
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier |
                               Qt::MetaModifier)) != Qt::ControlModifier) {
        return false;
    }
    const QKeySequence pressed(Qt::CTRL | static_cast<Qt::Key>(event->key()));
    for (const NoteMenuItem& item : NoteMenuItems()) {
        if (item.shortcut == '\0' || ItemShortcut(item) != pressed) {
            continue;
        }
        // An item runs only while it and the submenu holding it are enabled.
        if (ItemEnabled(item.name) && (item.parent.empty() || ItemEnabled(item.parent))) {
            RunItem(item);
        }
        return true;
    }
    return false;
}

void TfrmPostit::RunItem(const NoteMenuItem& item) {
    if (menuItemsMade_) {
        MenuItem(FromView(item.name))->trigger();
    } else if (const Handler handler = HandlerOf(item.name)) {
        (this->*handler)();
    }
}

void TfrmPostit::PopupMenuAt(const QPoint& globalPos) {
    MakeMenuItems();
    pumPostit->popup(globalPos);
}

void TfrmPostit::pumPostitPopup() {
    MenuItem(QStringLiteral("pumPostit_Del"))
        ->setEnabled(PopupDelEnabled(Tag, Options(), NoteCount()));
    const bool english = (Options() & ofEnglish) != 0;
    for (const NoteMenuItem& item : NoteMenuItems()) {
        // A separator drawn with a caption would show its "-".
        if (!item.separator) {
            MenuItem(FromView(item.name))->setText(FromView(MenuCaption(item, english, Tag)));
        }
    }
}

TfrmPostit* TfrmPostit::CreateNeighbour() const {
    auto* note = new TfrmPostit();
    note->move(x() + 10, y() + 10);
    return note;
}

void TfrmPostit::pumPostit_New_NewClick() {
    const IniFile settings = LoadProgramSettings();
    TfrmPostit* note = CreateNeighbour();
    note->ApplyNewNoteDefaults(ReadNewNoteDefaults(settings));
    note->show();
    note->raise();
    note->activateWindow();
}

void TfrmPostit::pumPostit_New_CopyClick() {
    TfrmPostit* note = CreateNeighbour();
    note->resize(width(), height());
    note->SetColor(color_);
    note->SetFont(font_);
    note->SetFlags(Tag);
    note->memPostit->setPlainText(memPostit->toPlainText());
    note->memPostit->setVisible(memPostit->isVisibleTo(this));
    note->SetPicturePath(PicturePath());
    note->imgPostit = imgPostit;
    // A copy is what it claims to be: topmost and locked in fact, as a loaded note is.
    note->SetTopmost((Tag & nfOnTop) != 0);
    if (note->IsLocked()) {
        note->ApplyLockEffects(Options());
    }
    note->KeepOnScreen();
    note->show();
    note->raise();
}

void TfrmPostit::pumPostit_Del_DelClick() {
    // The last note stays even by its shortcut: the program never ends up with no note window.
    if (Barred(ofDeleteLock) || NoteCount() <= 1) {
        return;
    }
    Peel();
}

void TfrmPostit::pumPostit_Del_LogClick() {
    if (Barred(ofDeleteLock) || NoteCount() <= 1) {
        return;
    }
    const IniFile settings = LoadProgramSettings();
    const std::string path = HistoryFilePath(settings, ProgramFilesBase());
    const Status appended = AppendToHistory(path, ToRecord(), HistoryBackupSwitch(settings));
    if (!appended) {
        // The note stays on the desktop rather than vanish without being kept.
        Application::instance().MessageBox(QString::fromStdString(appended.error()),
                                           QString::fromUtf8(captions::kApplication),
                                           MB_ICONWARNING, this);
        return;
    }
    Peel();
}

void TfrmPostit::pumPostit_FontClick() {
    if (Barred(ofFontLock)) {
        return;
    }
    const auto choice = Dialogs().chooseFont(this, FontChoice{QtFont(), ToQColor(font_.color)});
    if (!choice) {
        return;
    }
    const QFont& chosen = choice->font;
    NoteFont font;
    font.name = chosen.family().toStdString();
    font.size = chosen.pointSize() > 0 ? chosen.pointSize() : font_.size;
    font.color = FromQColor(choice->color);
    font.style = FontStyle{chosen.bold(), chosen.italic(), chosen.underline(), chosen.strikeOut()};
    SetFont(font);
    SetFlags(WithStyleFlags(Tag, font.style));
}

void TfrmPostit::pumPostit_BColorClick() {
    if (Barred(ofColorLock)) {
        return;
    }
    const auto chosen = Dialogs().chooseColor(this, ToQColor(color_));
    if (chosen) {
        SetColor(FromQColor(*chosen));
        repaint();
    }
}

void TfrmPostit::LoadImageInto(const QString& path, bool sizeToPicture) {
    const std::optional<QImage> picture = ReadPicture(path);
    if (!picture) {
        // Nothing changes unless the picture loads.
        Application::instance().ShowError(
            QString::fromStdString(CannotOpenMessage(path.toStdString())), this);
        return;
    }
    imgPostit = *picture;
    SetPicturePath(path);
    if (sizeToPicture) {
        resize(picture->width() + 6, picture->height() + 6);
    }
}

void TfrmPostit::ChoosePicture(bool sizeToPicture) {
    const auto file =
        Dialogs().openFile(this, QString::fromUtf8(kBitmapFilter), lastPictureChoice_);
    if (file) {
        lastPictureChoice_ = *file;
        LoadImageInto(*file, sizeToPicture);
    }
    pbxPostit->update();
}

void TfrmPostit::pumPostit_Image_JustClick() {
    ChoosePicture(true);
}

void TfrmPostit::pumPostit_Image_StretchClick() {
    ChoosePicture(false);
}

void TfrmPostit::pumPostit_Image_DelClick() {
    SetPicturePath(QString());
    pbxPostit->update();
}

void TfrmPostit::pumPostit_TopClick() {
    const bool topmost = (Tag & nfOnTop) == 0;
    SetTopmost(topmost);
    SetFlags(topmost ? (Tag | nfOnTop) : (Tag & ~nfOnTop));
}

void TfrmPostit::pumPostit_HelpClick() {
    Application::instance().HelpCommand(HELP_INDEX, 0);
}

void TfrmPostit::pumPostit_VerClick() {
    if (MainForm* main = TheMainForm()) {
        main->ShowVersion();
    }
}

void TfrmPostit::pumPostit_CloseClick() {
    if (MainForm* main = TheMainForm()) {
        main->CloseProgram();
    }
}
