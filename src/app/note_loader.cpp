#include "app/note_loader.h"

#include <malloc.h>

#include <QScopeGuard>
#include <QThread>

#include <vector>

#include "app/exit_signals.h"
#include "app/note_saver.h"
#include "app/note_versions.h"
#include "app/outside_changes.h"
#include "app/reporter.h"
#include "core/file_access.h"
#include "core/program_paths.h"
#include "note/postit_menu.h"
#include "note/postit_window.h"
#include "platform/memo_lines.h"
#include "records/data_file.h"
#include "records/history_file.h"
#include "settings/ini_file.h"
#include "settings/settings_readers.h"

namespace {

const char* const kEndsUntouched = "データファイルを書き換えずに終了します。";
const char* const kCutTrailer = "データファイルのメモの識別情報が途中で切れています。";
const char* const kSettingsDefaults = "設定は既定の値で動きます。設定ファイルは書き換えません。";

void RemoveLeftovers(const IniFile& ini, const std::string& dataPath) {
    // This copy holds the folder's lock, so no other save is under way.
    const std::string& base = ProgramFilesBase();
    for (const std::string& path :
         {dataPath, DataBackupPath(dataPath), ProgramSettingsFile(), HistoryFilePath(ini, base),
          HistoryBackupPath(HistoryFilePath(ini, base))}) {
        RemoveStaleTemporaries(path);
    }
}

}  // namespace

bool NoteLoader::Load(SettingsSource& settings, Point firstNote) {
    const IniFile& ini = settings.File();
    const std::string path = DataFilePath(ini, ProgramFilesBase());
    RemoveLeftovers(ini, path);
    // Read as empty, the settings would silently give way to the defaults.
    if (!ini.ReadFailure().empty()) {
        reporter_.Error(ini.ReadFailure() + "\n\n" + kSettingsDefaults);
    }
    std::optional<FileStamp> stamp = StampOf(path);
    // A file over the read bound gives the notes at its start and is kept aside as damaged.
    FileText file = ReadFileStart(path);
    DataFileContents contents = DataFileContentsOf(path, file);
    // A file cut inside its trailer is still being written: read again once it has stayed as it
    // is for a moment, and kept aside only if it stays cut.
    for (int tries = 0; contents.trailer == TrailerState::kIncomplete && tries < 5; ++tries) {
        QThread::msleep(OutsideChanges::kDamagedSettleMs);
        const std::optional<FileStamp> now = StampOf(path);
        if (now == stamp) {
            contents.error = kCutTrailer;
            break;
        }
        stamp = now;
        file = ReadFileStart(path);
        contents = DataFileContentsOf(path, file);
    }
    // A damaged file was kept aside: the next save may replace it.
    outside_.Remember(
        path,
        file.outcome == LoadOutcome::kRead ? std::optional<std::string_view>(file.text)
                                           : std::nullopt,
        stamp);
    // From here on the notes hold what the file held; its bytes are not kept.
    std::string().swap(file.text);
    // The event loop cannot interrupt a long load: an exit signal ends it early instead, and the
    // run ends without writing, the file being as it was read.
    const auto interrupted = [this] { return saver_.closed() || ExitSignalArrived(); };
    SetLayoutPauseHook([interrupted] { return !interrupted(); });
    const auto noPauses = qScopeGuard([] { SetLayoutPauseHook({}); });

    std::vector<TfrmPostit*> made;
    NoteSaver::LoadedFile loaded;
    switch (contents.outcome) {
        case LoadOutcome::kMissing:
            // A dangling link is told; the saves write through it once its folder is there.
            if (!contents.error.empty()) {
                reporter_.Error(contents.error);
            }
            MakeFirstNote(settings, firstNote);
            loaded.changed = true;
            break;
        case LoadOutcome::kCannotOpen:
            reporter_.Error(contents.error + "\n\n" + kEndsUntouched);
            return false;
        case LoadOutcome::kRead: {
            // The file lists the most recently used note first. The notes join the form list
            // in the file's order and are shown from the last one on, so that the first ends on
            // top; a window manager that activates each new window leaves the same order.
            const NoteIdentities identities = IdentitiesOf(contents, versions_.machine());
            FileNotes onDisk;
            std::vector<std::uint64_t> hashes;
            std::vector<std::string> missingPictures;
            // The display lines of large notes, which the versions and the saver's comparison
            // with the file need, are laid out side by side while the notes are gone through.
            std::vector<qsizetype> lengths;
            for (const NoteRecord& record : contents.records) {
                qsizetype bytes = qsizetype(record.lines.size());
                for (const std::string& line : record.lines) {
                    bytes += qsizetype(line.size());
                }
                lengths.push_back(bytes);
            }
            const AheadLayoutThreads layoutThreads(lengths);
            for (const NoteRecord& record : contents.records) {
                if (interrupted()) {
                    return false;
                }
                made.push_back(new TfrmPostit(NoteMenuCommands(), settings));
                if (!made.back()->ApplyRecord(record, settings.Options())) {
                    missingPictures.push_back(record.picturePath);
                }
                made.back()->LayOutLinesAhead();
            }
            for (std::size_t i = 0; i < contents.records.size(); ++i) {
                if (interrupted()) {
                    return false;
                }
                NoteRecord& record = contents.records[i];
                if (!contents.damaged()) {
                    std::string recordText;
                    AppendNoteRecord(recordText, record);
                    // Kept for the run: made at about its size, it is copied only when that
                    // was far off.
                    if (recordText.capacity() - recordText.size() > recordText.size() / 8) {
                        recordText.shrink_to_fit();
                    }
                    hashes.push_back(RecordTextHash(recordText));
                    loaded.recordTexts.emplace_back(
                        made[i], std::make_shared<const std::string>(std::move(recordText)));
                }
                // Written back as it came until the user changes it.
                versions_.Arrived(*made[i], {std::move(record), identities.notes.at(i)});
                if (!contents.damaged()) {
                    versions_.Written(made[i], versions_.Revision(*made[i]),
                                      loaded.recordTexts.back().second);
                }
            }
            versions_.SetTombstones(identities.tombstones);
            reporter_.TellMissingPictures(missingPictures);
            if (!contents.damaged()) {
                loaded.notes = FileNotesOf(hashes, identities);
                // Records changed outside the program got a version here.
                loaded.changed = !contents.changedOutside.empty();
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
                loaded.changed = true;
            }
            if (made.empty()) {
                MakeFirstNote(settings, firstNote);
                loaded.changed = true;
            }
            break;
        }
    }
    if (interrupted()) {
        return false;
    }
    outside_.Watch(path);
    return saver_.Loaded(path, std::move(loaded), interrupted);
}

bool NoteLoader::KeepDamagedFileAside(const std::string& path, const std::string& conversionError) {
    const Result<std::string> kept = KeepDamagedFile(path);
    if (!kept) {
        reporter_.Error(conversionError + "\n\n" + kept.error() + "\n" + kEndsUntouched);
        return false;
    }
    std::string message =
        conversionError + "\n\n" + "読み込めなかったデータファイルを " + *kept + " に残しました。";
    // The save replaces the file a link names, so the user learns which file that is.
    if (const std::string target = ResolvedPath(path); target != path) {
        message += "\n" + path + " はシンボリックリンクです。次の保存でリンク先の " + target +
                   " が書き換えられます。";
    }
    reporter_.Error(message);
    return true;
}

void NoteLoader::MakeFirstNote(SettingsSource& settings, Point at) {
    auto* note = new TfrmPostit(NoteMenuCommands(), settings);
    note->move(at.x, at.y);
    note->ApplyLook(ReadNewNoteDefaults(settings.File()));
    note->show();
    note->raise();
}
