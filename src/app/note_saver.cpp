#include "app/note_saver.h"

#include <cstdio>

#include "app/note_versions.h"
#include "app/outside_changes.h"
#include "app/reporter.h"
#include "app/rescue_file.h"
#include "core/program_paths.h"
#include "note/postit_window.h"
#include "settings/ini_file.h"
#include "settings/settings_readers.h"

NoteSaver::NoteSaver(OutsideChanges& outside, NoteVersions& versions, Reporter& reporter,
                     std::function<const IniFile&()> settings, QObject* parent)
    : QObject(parent),
      outside_(outside),
      versions_(versions),
      reporter_(reporter),
      settings_(std::move(settings)) {
    autosave_.setSingleShot(true);
    autosave_.setInterval(kAutosaveDelayMs);
    connect(&autosave_, &QTimer::timeout, this, &NoteSaver::AutoSave);
    pause_.setSingleShot(true);
    pause_.setInterval(kAutosavePauseMs);
    connect(&pause_, &QTimer::timeout, this, &NoteSaver::AutoSave);
    // Room freed on a full disk, or a folder made writable, saves without another change.
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryDelayMs);
    connect(&retry_, &QTimer::timeout, this, &NoteSaver::AutoSave);
    connect(&worker_, &SaveWorker::done, this, &NoteSaver::SaveEnded);
}

bool NoteSaver::Loaded(const std::string& path, LoadedFile file,
                       const std::function<bool()>& interrupted) {
    knownPath_ = path;
    knownNotes_ = std::move(file.notes);
    // A note as the file holds it keeps the file's text rather than a copy of its own: for a big
    // note the copy would be the largest thing the load makes.
    for (auto& [note, text] : file.recordTexts) {
        recordTexts_[note] = {std::move(text), versions_.Revision(*note)};
    }
    if (interrupted()) {
        return false;
    }
    loaded_ = true;
    if (file.changed) {
        StartAutosave();
    }
    return true;
}

std::string NoteSaver::DataPath() const {
    return DataFilePath(settings_(), ProgramFilesBase());
}

void NoteSaver::NoteChanged(const QObject* note) {
    versions_.Changed(note);
    StartAutosave();
}

void NoteSaver::StartAutosave() {
    if (takingIn_) {
        return;
    }
    if (!loaded_ || closed_) {
        return;
    }
    // Each change pushes the short wait back; the first unsaved change starts the long one,
    // which later ones do not push back.
    pause_.start();
    if (!autosave_.isActive()) {
        autosave_.start();
    }
}

void NoteSaver::AutoSave() {
    pause_.stop();
    autosave_.stop();
    if (closed_) {
        return;
    }
    if (worker_.busy()) {
        // The save under way may have taken an older text: this one follows it.
        saveAgain_ = true;
        return;
    }
    StartSave(false, Reporting::kNotice, 0);
}

bool NoteSaver::Save() {
    FinishSaveUnderWay();
    const bool saved = Write(true, Reporting::kBox);
    saveAgain_ = false;
    AfterSave();
    return saved;
}

void NoteSaver::SaveAtExit() {
    if (closed_) {
        return;
    }
    autosave_.stop();
    pause_.stop();
    retry_.stop();
    closed_ = true;
    if (!loaded_) {
        return;
    }
    // A save under way ends first: nothing it writes may come after the last save.
    FinishSaveUnderWay();
    // The last save looks at every note afresh, in case a change slipped past its signal.
    for (const TfrmPostit* note : TfrmPostit::AllNotes()) {
        versions_.Changed(note);
    }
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

bool NoteSaver::AskToRetryExitSave(const std::string& rescueFile) {
    std::string text = lastFailure_ + "\n\n";
    if (!rescueFile.empty()) {
        text += "メモの控えを " + rescueFile + " に書きました。\n";
        std::fprintf(stderr, "%s\n", ("メモの控えを " + rescueFile + " に書きました。").c_str());
    }
    text +=
        "「再試行」でもう一度保存します。「終了」を選ぶと、データファイルを書き換えずに終了します"
        "。";
    return reporter_.AskToRetry(text);
}

bool NoteSaver::TakeInOutsideChanges(const std::string& path, bool atSave) {
    if (!loaded_ || (closed_ && !atSave)) {
        return true;
    }
    if (worker_.busy()) {
        // The file may hold the save under way: known as this program's own only once it ended.
        outsideWaiting_ = true;
        return true;
    }
    takingIn_ = true;
    OutsideChanges::TakenIn taken = outside_.TakeIn(path);
    takingIn_ = false;
    if (taken.theirs) {
        knownPath_ = path;
        knownNotes_ = std::move(taken.theirs);
    } else if (taken.writeNeeded) {
        knownNotes_.reset();
    }
    if (taken.writeNeeded && !atSave) {
        StartAutosave();
    }
    return !taken.stillBeingWritten;
}

SaveJob NoteSaver::MakeJob(bool evenIfUnchanged, Flight& flight) {
    const IniFile& ini = settings_();
    SaveJob job;
    job.path = DataFilePath(ini, ProgramFilesBase());
    job.evenIfUnchanged = evenIfUnchanged;
    job.backup = DataBackupSwitch(ini) && !backedUpPaths_.contains(job.path);
    if (!knownPath_.empty() && job.path == knownPath_) {
        job.known = knownNotes_;
    }
    job.knownFile = outside_.known();
    const QList<TfrmPostit*> notes = TfrmPostit::AllNotes();
    job.parts.push_back({std::make_shared<const std::string>(
                             DataFileCountLine(static_cast<std::size_t>(notes.size()))),
                         std::nullopt});
    // Only the notes shown keep texts: a note peeled off gives its text up here.
    std::map<const QObject*, KeptText> kept;
    for (const TfrmPostit* note : notes) {
        job.identities.notes.push_back(versions_.State(*note));
        KeptText& known = kept[note];
        if (const auto was = recordTexts_.find(note); was != recordTexts_.end()) {
            known = std::move(was->second);
        }
        if (const std::uint64_t revision = versions_.Revision(*note);
            !known.text || known.revision != revision) {
            // Only the record is taken here; its text is made by the save.
            known = {nullptr, revision};
            flight.madeTexts.emplace_back(note, job.parts.size());
            job.parts.push_back({nullptr, versions_.Current(*note).record});
        } else {
            // A merge may have read the record's lines back from its text.
            versions_.Written(note, revision, known.text);
            job.parts.push_back({known.text, std::nullopt});
        }
    }
    recordTexts_ = std::move(kept);
    job.identities.tombstones = versions_.tombstones();
    flight.copies = outside_.copiesMerged();
    flight.path = job.path;
    flight.backup = job.backup;
    return job;
}

void NoteSaver::KeepMadeTexts(const Flight& flight, const DataText& text) {
    for (const auto& [note, part] : flight.madeTexts) {
        // A note that changed or left meanwhile lost its entry.
        if (const auto kept = recordTexts_.find(note);
            kept != recordTexts_.end() && !kept->second.text) {
            kept->second.text = text.pieceList().at(part);
            versions_.Written(note, kept->second.revision, kept->second.text);
        }
    }
}

DataText NoteSaver::CurrentDataFileText() {
    Flight flight;
    SaveJob job = MakeJob(true, flight);
    DataText text = JobText(job);
    KeepMadeTexts(flight, text);
    return text;
}

void NoteSaver::StartSave(bool evenIfUnchanged, Reporting reporting, int attempt) {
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

void NoteSaver::SaveEnded() {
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

void NoteSaver::FinishSaveUnderWay() {
    if (!worker_.busy()) {
        return;
    }
    SaveOutcome outcome = worker_.Wait();
    const Flight flight = *std::exchange(flight_, std::nullopt);
    // A failure or a merge is for the save that follows to write or tell.
    Land(flight, std::move(outcome));
}

void NoteSaver::AfterSave() {
    if (std::exchange(outsideWaiting_, false)) {
        TakeInOutsideChanges(DataPath(), false);
    }
    if (std::exchange(saveAgain_, false)) {
        AutoSave();
    }
}

NoteSaver::Landed NoteSaver::Land(const Flight& flight, SaveOutcome outcome) {
    KeepMadeTexts(flight, outcome.text);
    if (outcome.unchanged) {
        outside_.CopiesSaved(flight.copies);
        return Landed::kSaved;
    }
    // Others changed the file since it was read or written: their changes are merged in first.
    if (outcome.saved.changedOnDisk && flight.attempt < 3) {
        if (outside_.busy()) {
            StartAutosave();
            return Landed::kPostponed;
        }
        if (!TakeInOutsideChanges(flight.path, true)) {
            // Written again once the file has settled.
            return Landed::kPostponed;
        }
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
    knownNotes_ = std::move(outcome.notes);
    // What the conflict copies merged before this save held is in the file now.
    outside_.CopiesSaved(flight.copies);
    if (!outcome.saved.keptOutside.empty()) {
        // A file put in place just as this one was swapped in: its notes come in next.
        QTimer::singleShot(0, this, &NoteSaver::OthersMayHaveChanged);
    }
    lastFailure_.clear();
    // The same failure coming back after a save is news again.
    reporter_.Settled(Reporter::Notice::kAutosaveFailed);
    return Landed::kSaved;
}

void NoteSaver::Report(Reporting reporting) {
    if (lastFailure_.empty()) {
        return;
    }
    switch (reporting) {
        case Reporting::kBox:
            reporter_.Error(lastFailure_);
            break;
        case Reporting::kNotice:
            // A folder that stays unwritable is told once, not after every keystroke.
            reporter_.Tell(Reporter::Notice::kAutosaveFailed, lastFailure_, lastFailure_);
            break;
        case Reporting::kNever:
            break;
    }
}

bool NoteSaver::Write(bool evenIfUnchanged, Reporting reporting) {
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
