#include "app/note_store.h"

#include <malloc.h>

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
    connect(&worker_, &SaveWorker::done, this, &NoteStore::SaveEnded);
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
    FileText file = ReadFileStart(path);
    DataFileContents contents = DataFileContentsOf(path, file);
    // A damaged file was kept aside: the next save may replace it.
    outside_.Remember(
        path, file.outcome == LoadOutcome::kRead ? std::optional(file.text) : std::nullopt, stamp);
    // From here on the notes hold what the file held; its bytes are not kept.
    std::string().swap(file.text);
    // The event loop cannot interrupt a long load: an exit signal ends it early instead, and the
    // run ends without writing, the file being as it was read.
    const auto interrupted = [this] { return closed_ || ExitSignalArrived(); };
    SetLayoutPauseHook([interrupted] { return !interrupted(); });
    const auto noPauses = qScopeGuard([] { SetLayoutPauseHook({}); });

    std::vector<TfrmPostit*> made;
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
            DataText fromFile(DataFileCountLine(contents.records.size()));
            for (NoteRecord& record : contents.records) {
                if (interrupted()) {
                    return false;
                }
                made.push_back(new TfrmPostit(NoteMenuCommands()));
                made.back()->ApplyRecord(record, options);
                if (!contents.damaged()) {
                    std::string text;
                    AppendNoteRecord(text, record);
                    fromFile.Append(std::move(text));
                }
                // Its lines live on in the note and in the text of the file.
                record = NoteRecord{};
            }
            // The records' lines were many small blocks, which the allocator keeps for later
            // unless told: a big note's would stay resident beside its text for the whole run.
            ::malloc_trim(0);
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
                knownText_ = std::move(fromFile);
            }
            if (made.empty()) {
                MakeFirstNote(ini, firstNote);
            }
            break;
        }
    }
    if (interrupted()) {
        return false;
    }
    if (knownPath_.empty()) {
        knownPath_ = path;
    }
    outside_.Watch(path);
    // What the load itself changed (a note pulled onto the screen, a picture that is gone) is
    // written as any other change is, its text made by the save.
    const bool changedByLoad = !ShareRecordTextsWithTheFile(made);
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
    FinishSaveUnderWay();
    const bool saved = Write(true, Reporting::kAlways);
    saveAgain_ = false;
    AfterSave();
    return saved;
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
    // A save under way ends first: nothing it writes may come after the last save.
    FinishSaveUnderWay();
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
    if (closed_) {
        return;
    }
    if (worker_.busy()) {
        // The save under way may have taken an older text: this one follows it.
        saveAgain_ = true;
        return;
    }
    StartSave(false, Reporting::kOncePerFailure, 0);
}

void NoteStore::TakeInOutsideChanges(const std::string& path, bool atSave) {
    if (!loaded_ || (closed_ && !atSave)) {
        return;
    }
    if (worker_.busy()) {
        // The file may hold the save under way: known as this program's own only once it ended.
        outsideWaiting_ = true;
        return;
    }
    takingIn_ = true;
    OutsideChanges::TakenIn taken = outside_.TakeIn(path, knownText_, atSave);
    takingIn_ = false;
    if (taken.theirsText) {
        knownPath_ = path;
        knownText_ = std::move(*taken.theirsText);
        // Notes that took others' versions are laid out afresh.
        recordTexts_.clear();
    } else if (taken.writeNeeded) {
        knownText_ = DataText{};
    }
    if (taken.writeNeeded && !atSave) {
        NoteChanged();
    }
}

bool NoteStore::ShareRecordTextsWithTheFile(const std::vector<TfrmPostit*>& notes) {
    // A note whose record gives the text the file holds for it keeps that text rather than a
    // copy of its own: for a big note the copy would be the largest thing the load makes.
    const std::vector<DataText::Piece>& pieces = knownText_.pieceList();
    if (knownPath_.empty() || pieces.size() != notes.size() + 1) {
        return false;
    }
    bool all = qsizetype(notes.size()) == TfrmPostit::AllNotes().size();
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (notes[i]->Draft().Gives(*pieces[i + 1])) {
            recordTexts_[notes[i]] = pieces[i + 1];
        } else {
            all = false;
        }
    }
    return all;
}

SaveJob NoteStore::MakeJob(bool evenIfUnchanged, Flight& flight) {
    const IniFile& ini = CurrentSettings();
    SaveJob job;
    job.path = DataFilePath(ini, ProgramFilesBase());
    job.evenIfUnchanged = evenIfUnchanged;
    job.backup = DataBackupSwitch(ini) && !backedUpPaths_.contains(job.path);
    if (!knownPath_.empty() && job.path == knownPath_) {
        job.known = knownText_;
    }
    job.knownFile = outside_.known();
    const QList<TfrmPostit*> notes = TfrmPostit::AllNotes();
    job.parts.push_back({std::make_shared<const std::string>(
                             DataFileCountLine(static_cast<std::size_t>(notes.size()))),
                         std::nullopt});
    for (const TfrmPostit* note : notes) {
        DataText::Piece& known = recordTexts_[note];
        if (known) {
            job.parts.push_back({known, std::nullopt});
        } else {
            // Only the record is taken here; its text is made by the save.
            flight.madeTexts.emplace_back(note, job.parts.size());
            job.parts.push_back({nullptr, note->Draft()});
        }
    }
    flight.path = job.path;
    flight.backup = job.backup;
    return job;
}

void NoteStore::KeepMadeTexts(const Flight& flight, const DataText& text) {
    for (const auto& [note, part] : flight.madeTexts) {
        // A note that changed or left meanwhile lost its entry.
        if (const auto kept = recordTexts_.find(note);
            kept != recordTexts_.end() && !kept->second) {
            kept->second = text.pieceList().at(part);
        }
    }
}

DataText NoteStore::CurrentDataFileText() {
    Flight flight;
    SaveJob job = MakeJob(true, flight);
    DataText text;
    for (SaveJob::Part& part : job.parts) {
        if (!part.text) {
            std::string made;
            part.record->AppendTo(made);
            part.text = std::make_shared<const std::string>(std::move(made));
        }
        text.Append(std::move(part.text));
    }
    KeepMadeTexts(flight, text);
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

void NoteStore::StartSave(bool evenIfUnchanged, Reporting reporting, int attempt) {
    if (!loaded_) {
        return;
    }
    Flight flight;
    SaveJob job = MakeJob(evenIfUnchanged, flight);
    flight.reporting = reporting;
    flight.attempt = attempt;
    flight_ = std::move(flight);
    worker_.Start(std::move(job));
}

void NoteStore::SaveEnded() {
    // A save already taken in by a wait for it ends here too, as does one after it.
    std::optional<SaveOutcome> outcome = worker_.TakeIfDone();
    if (!outcome) {
        return;
    }
    const Flight flight = *std::exchange(flight_, std::nullopt);
    const Landed landed = Land(flight, std::move(*outcome));
    if (landed == Landed::kAgain) {
        StartSave(true, flight.reporting, flight.attempt + 1);
        return;
    }
    AfterSave();
    if (landed == Landed::kFailed) {
        Report(flight.reporting);
    }
}

void NoteStore::FinishSaveUnderWay() {
    if (!worker_.busy()) {
        return;
    }
    SaveOutcome outcome = worker_.Wait();
    const Flight flight = *std::exchange(flight_, std::nullopt);
    // A failure or a merge is for the save that follows to write or tell.
    Land(flight, std::move(outcome));
}

void NoteStore::AfterSave() {
    if (std::exchange(outsideWaiting_, false)) {
        TakeInOutsideChanges(DataFilePath(CurrentSettings(), ProgramFilesBase()), false);
    }
    if (std::exchange(saveAgain_, false)) {
        AutoSave();
    }
}

NoteStore::Landed NoteStore::Land(const Flight& flight, SaveOutcome outcome) {
    KeepMadeTexts(flight, outcome.text);
    if (outcome.unchanged) {
        return Landed::kSaved;
    }
    // Others changed the file since it was read or written: their changes are merged in first.
    if (outcome.saved.changedOnDisk && flight.attempt < 3) {
        if (outside_.busy()) {
            NoteChanged();
            return Landed::kPostponed;
        }
        TakeInOutsideChanges(flight.path, true);
        return Landed::kAgain;
    }
    const Status& status = outcome.saved.status;
    if (!status) {
        std::fprintf(stderr, "%s\n", status.error().c_str());
        lastFailure_ = status.error();
        if (!closed_) {
            retry_.start();
        }
        return Landed::kFailed;
    }
    retry_.stop();
    if (flight.backup) {
        backedUpPaths_.insert(flight.path);
    }
    outside_.Remember(std::move(outcome.written));
    outside_.Watch(flight.path);
    knownPath_ = flight.path;
    knownText_ = std::move(outcome.text);
    lastReportedError_.clear();
    lastFailure_.clear();
    return Landed::kSaved;
}

void NoteStore::Report(Reporting reporting) {
    // A folder that stays unwritable is told once, not after every keystroke.
    if (lastFailure_.empty() || reporting == Reporting::kNever ||
        (reporting == Reporting::kOncePerFailure && lastFailure_ == lastReportedError_)) {
        return;
    }
    lastReportedError_ = lastFailure_;
    ReportFailure(lastFailure_);
}

bool NoteStore::Write(bool evenIfUnchanged, Reporting reporting) {
    if (!loaded_) {
        return false;
    }
    for (int attempt = 0;; ++attempt) {
        Flight flight;
        SaveJob job = MakeJob(evenIfUnchanged || attempt > 0, flight);
        flight.reporting = reporting;
        flight.attempt = attempt;
        switch (Land(flight, RunSave(std::move(job)))) {
            case Landed::kSaved:
                return true;
            case Landed::kFailed:
                Report(reporting);
                return false;
            case Landed::kPostponed:
                return false;
            case Landed::kAgain:
                break;
        }
    }
}

void NoteStore::ReportFailure(const std::string& error) {
    // A save while the box is open (the exit save behind an autosave's box) fails the same way.
    if (!openReports_.insert(error).second) {
        return;
    }
    ShowError(error);
    openReports_.erase(error);
}
