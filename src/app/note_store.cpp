#include "app/note_store.h"

#include <QGuiApplication>

#include "app/note_loader.h"
#include "core/program_paths.h"
#include "note/postit_window.h"
#include "platform/screen.h"
#include "settings/settings_readers.h"

NoteStore::NoteStore(QObject* parent)
    : QObject(parent),
      outside_(reporter_),
      saver_(outside_, reporter_, [this]() -> const IniFile& { return Settings(); }) {
    connect(&outside_, &OutsideChanges::mayHaveChanged, &saver_, &NoteSaver::OthersMayHaveChanged);
    // Where the folder reports nothing (a network folder), coming back to the program looks.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) {
            emit outside_.mayHaveChanged();
        }
    });
    // Every note is watched from the moment it joins the form list; joining and leaving it are
    // changes too.
    connect(&Screen::instance(), &Screen::formAdded, this, [this](QWidget* form) {
        if (auto* note = qobject_cast<TfrmPostit*>(form)) {
            connect(note, &TfrmPostit::changed, this, [this, note] { saver_.NoteChanged(note); });
            saver_.NoteChanged(note);
        }
    });
    connect(&Screen::instance(), &Screen::formRemoved, this, [this](QWidget* form) {
        // Only compared: the form may be half destroyed.
        if (form != nullptr && IsNoteCaption(form->windowTitle())) {
            saver_.NoteChanged(form);
        }
    });
}

bool NoteStore::Load(OptionFlags options, Point firstNote) {
    return NoteLoader(outside_, saver_, reporter_).Load(Settings(), options, firstNote);
}

const IniFile& NoteStore::Settings() {
    // Read again only when the file changed on disk: a large settings file must not make every
    // save slow. The writer replaces the file, which gives it a new inode.
    const std::string& path = ProgramSettingsFile();
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!settings_ || settings_->Path() != path || stamp != settingsStamp_ || !stamp) {
        settings_ = LoadProgramSettings();
        settingsStamp_ = stamp;
    }
    return *settings_;
}
