#include "app/note_store.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QString>

#include <cstdio>
#include <vector>

#include "app/exit_signals.h"
#include "app/rescue_file.h"
#include "core/file_access.h"
#include "core/program_paths.h"
#include "note/postit_menu.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/memo_lines.h"
#include "platform/screen.h"
#include "platform/std_strings.h"
#include "records/data_file.h"
#include "records/history_file.h"
#include "settings/ini_file.h"
#include "settings/settings_readers.h"

namespace {

const char* const kEndsUntouched = "データファイルを書き換えずに終了します。";
const char* const kSettingsDefaults = "設定は既定の値で動きます。設定ファイルは書き換えません。";

void ShowError(const std::string& message) {
    Application::instance().ShowError(FromStd(message));
}

}  // namespace

NoteStore::NoteStore(QObject* parent) : QObject(parent) {
    autosave_.setSingleShot(true);
    autosave_.setInterval(kAutosaveDelayMs);
    connect(&autosave_, &QTimer::timeout, this, &NoteStore::AutoSave);
    // Room freed on a full disk, or a folder made writable, saves without another change.
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryDelayMs);
    connect(&retry_, &QTimer::timeout, this, &NoteStore::AutoSave);
    connect(&outside_, &OutsideChanges::mayHaveChanged, this, [this] {
        TakeInOutsideChanges(DataFilePath(CurrentSettings(), ProgramFilesBase()), false);
    });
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
            connect(note, &TfrmPostit::changed, this, [this, note] {
                recordTexts_.erase(note);
                NoteChanged();
            });
            NoteChanged();
        }
    });
    connect(&Screen::instance(), &Screen::formRemoved, this, [this](QWidget* form) {
        recordTexts_.erase(form);
        // Only compared: the form may be half destroyed.
        if (form != nullptr && IsNoteCaption(form->windowTitle())) {
            NoteChanged();
        }
    });
}

bool NoteStore::Load(OptionFlags options, Point firstNote) {
    const IniFile ini = LoadProgramSettings();
    const std::string path = DataFilePath(ini, ProgramFilesBase());
    RemoveLeftovers(ini, path);
    // Read as empty, the settings would silently give way to the defaults.
    if (!ini.ReadFailure().empty()) {
        ShowError(ini.ReadFailure() + "\n\n" + kSettingsDefaults);
    }
    const std::optional<FileStamp> stamp = StampOf(path);
    // A file over the read bound gives the notes at its start and is kept aside as damaged.
    const FileText file = ReadFileStart(path);
    const DataFileContents contents = DataFileContentsOf(path, file);
    // The event loop cannot interrupt a long load: an exit signal ends it early instead, and the
    // run ends without writing, the file being as it was read.
    const auto interrupted = [this] { return closed_ || ExitSignalArrived(); };
    SetLayoutPauseHook([interrupted] { return !interrupted(); });
    const auto noPauses = qScopeGuard([] { SetLayoutPauseHook({}); });

    switch (contents.outcome) {
        case LoadOutcome::kMissing:
            // A dangling link is told; the saves write through it once its folder is there.
            if (!contents.error.empty()) {
                ShowError(contents.error);
            }
            MakeFirstNote(ini, firstNote);
            break;
        case LoadOutcome::kCannotOpen:
            ShowError(contents.error + "\n\n" + kEndsUntouched);
            return false;
        case LoadOutcome::kRead: {
            // The file lists the most recently used note first. The notes join the form list
            // in the file's order and are shown from the last one on, so that the first ends on
            // top; a window manager that activates each new window leaves the same order.
            std::vector<TfrmPostit*> made;
            for (const NoteRecord& record : contents.records) {
                if (interrupted()) {
                    return false;
                }
                made.push_back(new TfrmPostit(NoteMenuCommands()));
                made.back()->ApplyRecord(record, options);
            }
            for (auto note = made.rbegin(); note != made.rend(); ++note) {
                (*note)->show();
                (*note)->raise();
            }
            if (contents.damaged()) {
                if (!KeepDamagedFileAside(path, contents.error)) {
                    return false;
                }
            } else {
                knownPath_ = path;
                knownText_ = DataFileText(contents.records);
            }
            if (contents.records.empty()) {
                MakeFirstNote(ini, firstNote);
            }
            break;
        }
    }
    if (interrupted()) {
        return false;
    }
    // A damaged file was kept aside: the next save may replace it.
    outside_.Remember(
        path, file.outcome == LoadOutcome::kRead ? std::optional(file.text) : std::nullopt, stamp);
    if (knownPath_.empty()) {
        knownPath_ = path;
    }
    outside_.Watch(path);
    // What the load itself changed (a note pulled onto the screen, a picture that is gone) is
    // written as any other change is.
    const bool changedByLoad = DiffersFromFile(CurrentDataFileText(), path);
    if (interrupted()) {
        return false;  // some record texts may be short: nothing is written in this run
    }
    loaded_ = true;
    if (changedByLoad) {
        autosave_.start();
    }
    return true;
}

bool NoteStore::KeepDamagedFileAside(const std::string& path, const std::string& conversionError) {
    const Result<std::string> kept = KeepDamagedFile(path);
    if (!kept) {
        ShowError(conversionError + "\n\n" + kept.error() + "\n" + kEndsUntouched);
        return false;
    }
    std::string message =
        conversionError + "\n\n" + "読み込めなかったデータファイルを " + *kept + " に残しました。";
    // The save replaces the file a link names, so the user learns which file that is.
    if (const std::string target = ResolvedPath(path); target != path) {
        message += "\n" + path + " はシンボリックリンクです。次の保存でリンク先の " + target +
                   " が書き換えられます。";
    }
    ShowError(message);
    return true;
}

void NoteStore::RemoveLeftovers(const IniFile& ini, const std::string& dataPath) {
    // This copy holds the folder's lock, so no other save is under way.
    const std::string& base = ProgramFilesBase();
    for (const std::string& path :
         {dataPath, DataBackupPath(dataPath), ProgramSettingsFile(), HistoryFilePath(ini, base),
          HistoryBackupPath(HistoryFilePath(ini, base))}) {
        RemoveStaleTemporaries(path);
    }
}

void NoteStore::MakeFirstNote(const IniFile& ini, Point at) {
    auto* note = new TfrmPostit(NoteMenuCommands());
    note->move(at.x, at.y);
    note->ApplyLook(ReadNewNoteDefaults(ini));
    note->show();
    note->raise();
}

bool NoteStore::Save() {
    return Write(true, Reporting::kAlways);
}

void NoteStore::SaveAtExit() {
    if (closed_) {
        return;
    }
    autosave_.stop();
    retry_.stop();
    closed_ = true;
    if (!loaded_) {
        return;
    }
    // The last save takes every record afresh, in case a change slipped past its signal.
    recordTexts_.clear();
    std::string rescueFile;
    bool saved = Write(true, Reporting::kNever);
    while (!saved) {
        if (rescueFile.empty()) {
            rescueFile = WriteRescueFile(CurrentDataFileText());
        }
        if (!AskToRetryExitSave(rescueFile)) {
            return;
        }
        saved = Write(true, Reporting::kNever);
    }
    if (!rescueFile.empty()) {
        std::remove(rescueFile.c_str());
    }
}

bool NoteStore::AskToRetryExitSave(const std::string& rescueFile) {
    std::string text = lastFailure_ + "\n\n";
    if (!rescueFile.empty()) {
        text += "メモの控えを " + rescueFile + " に書きました。\n";
        std::fprintf(stderr, "%s\n", ("メモの控えを " + rescueFile + " に書きました。").c_str());
    }
    text +=
        "「再試行」でもう一度保存します。「終了」を選ぶと、データファイルを書き換えずに終了します"
        "。";
    return Dialogs().askRetry(nullptr, QString::fromStdString(text), Application::instance().Title);
}

void NoteStore::NoteChanged() {
    if (takingIn_) {
        return;
    }
    // The first unsaved change starts the wait and later ones do not push it back, so steady
    // typing is saved too.
    if (loaded_ && !closed_ && !autosave_.isActive()) {
        autosave_.start();
    }
}

void NoteStore::AutoSave() {
    if (!closed_) {
        Write(false, Reporting::kOncePerFailure);
    }
}

void NoteStore::TakeInOutsideChanges(const std::string& path, bool atSave) {
    if (!loaded_ || (closed_ && !atSave)) {
        return;
    }
    takingIn_ = true;
    const OutsideChanges::TakenIn taken = outside_.TakeIn(path, knownText_, atSave);
    takingIn_ = false;
    if (taken.theirsText) {
        knownPath_ = path;
        knownText_ = *taken.theirsText;
        // Notes that took others' versions are laid out afresh.
        recordTexts_.clear();
    } else if (taken.writeNeeded) {
        knownText_.clear();
    }
    if (taken.writeNeeded && !atSave) {
        NoteChanged();
    }
}

bool NoteStore::DiffersFromFile(const std::string& text, const std::string& path) const {
    return knownPath_.empty() || path != knownPath_ || text != knownText_;
}

std::string NoteStore::CurrentDataFileText() {
    const QList<TfrmPostit*> notes = TfrmPostit::AllNotes();
    std::string text = DataFileCountLine(static_cast<std::size_t>(notes.size()));
    for (const TfrmPostit* note : notes) {
        auto known = recordTexts_.find(note);
        if (known == recordTexts_.end()) {
            std::string record;
            AppendNoteRecord(record, note->ToRecord());
            known = recordTexts_.emplace(note, std::move(record)).first;
        }
        text += known->second;
    }
    return text;
}

const IniFile& NoteStore::CurrentSettings() {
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

bool NoteStore::Write(bool evenIfUnchanged, Reporting reporting) {
    if (!loaded_) {
        return false;
    }
    const IniFile& ini = CurrentSettings();
    const std::string path = DataFilePath(ini, ProgramFilesBase());
    std::string text = CurrentDataFileText();
    if (!evenIfUnchanged && !DiffersFromFile(text, path)) {
        return true;
    }
    const bool backup = DataBackupSwitch(ini) && !backedUpPaths_.contains(path);
    GuardedSave saved =
        SaveDataFileTextIfAsKnown(path, text, backup, [&] { return outside_.IsAsKnown(path); });
    // Others changed the file since it was read or written: their changes are merged in first.
    for (int attempt = 0; saved.changedOnDisk && attempt < 3; ++attempt) {
        if (outside_.busy()) {
            NoteChanged();
            return false;
        }
        TakeInOutsideChanges(path, true);
        text = CurrentDataFileText();
        saved =
            SaveDataFileTextIfAsKnown(path, text, backup, [&] { return outside_.IsAsKnown(path); });
    }
    const Status& status = saved.status;
    if (!status) {
        std::fprintf(stderr, "%s\n", status.error().c_str());
        lastFailure_ = status.error();
        if (!closed_) {
            retry_.start();
        }
        // A folder that stays unwritable is told once, not after every keystroke.
        if (reporting == Reporting::kAlways ||
            (reporting == Reporting::kOncePerFailure && status.error() != lastReportedError_)) {
            lastReportedError_ = status.error();
            ReportFailure(status.error());
        }
        return false;
    }
    retry_.stop();
    if (backup) {
        backedUpPaths_.insert(path);
    }
    outside_.Remember(path, text, saved.stamp);
    outside_.Watch(path);
    knownPath_ = path;
    knownText_ = std::move(text);
    lastReportedError_.clear();
    return true;
}

void NoteStore::ReportFailure(const std::string& error) {
    // A save while the box is open (the exit save behind an autosave's box) fails the same way.
    if (!openReports_.insert(error).second) {
        return;
    }
    ShowError(error);
    openReports_.erase(error);
}
