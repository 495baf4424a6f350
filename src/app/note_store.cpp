#include "app/note_store.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/note_loader.h"
#include "app/program_settings.h"
#include "core/program_paths.h"
#include "note/postit_env.h"
#include "note/postit_window.h"
#include "platform/screen.h"
#include "settings/settings_readers.h"

namespace {

// This machine's identity in the notes' versions; where its file cannot be kept, one for this run.
MachineId ThisMachine() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    const Result<MachineId> kept = LoadOrMakeMachineIdentity(
        MachineIdentityPath(state != nullptr ? state : "", home != nullptr ? home : ""),
        ThisHostName());
    if (kept) {
        return *kept;
    }
    std::fprintf(stderr, "%s\n", kept.error().c_str());
    MachineId id = 0;
    while (id == 0) {
        id = NewRandomBits128().low;
    }
    return id;
}

}  // namespace

NoteStore::NoteStore(ProgramSettings& settings, QObject* parent)
    : QObject(parent),
      settings_(settings),
      versions_(ThisMachine()),
      outside_(settings, versions_, reporter_),
      saver_(outside_, versions_, reporter_,
             [this]() -> const IniFile& { return settings_.File(); }) {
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
            // Straight to the saver: the store only wires the two, and is no step of a change.
            connect(note, &TfrmPostit::changed, &saver_,
                    std::bind_front(&NoteSaver::NoteChanged, &saver_, note));
            connect(&settings_, &ProgramSettings::changed, note, [note] { ApplySettings(*note); });
            saver_.NoteChanged(note);
        }
    });
    connect(&Screen::instance(), &Screen::formRemoved, this, [this](QWidget* form) {
        // Only compared: the form may be half destroyed.
        if (form != nullptr && IsNoteCaption(form->windowTitle())) {
            // A note the user peels is kept as a tombstone; one a merge peels has its own.
            versions_.Left(form, saver_.loaded() && !saver_.closed() && !outside_.busy());
            saver_.NoteChanged(form);
        }
    });
}

bool NoteStore::Load(Point firstNote) {
    return NoteLoader(outside_, saver_, versions_, reporter_).Load(settings_, firstNote);
}
