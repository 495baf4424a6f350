// A file the user may not write is never replaced, though the folder would allow the rename.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <string>

#include "core/file_access.h"
#include "records/data_file.h"
#include "records/history_file.h"
#include "settings/ini_file.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace {

// Tries three writers (settings, data, history backup) on a read-only target in a folder open to
// all. Each runs in a child process without root that can only send back a string, so the Status
// is flattened to its error, or to "written" on success. The parent then checks that message and
// the files left on disk.
std::string ErrorOf(const Status& status) {
    return status ? "written" : status.error();
}

TEST(UnwritableFiles, EverySafeReplacementRefusesThemAndLeavesThemAlone) {
    const struct {
        const char* name;
        const char* file;
        std::function<Status(const TempFolder&)> write;
    } writers[] = {
        {"settings", "petariko.INI",
         [](const TempFolder& folder) {
             IniFile ini = IniFile::Load(folder.File("petariko.INI"));
             const Status set = ini.WriteBool("Style", "Splash", false);
             return set ? ini.Save() : set;
         }},
        {"data", "petariko.dat",
         [](const TempFolder& folder) {
             return SaveDataFile(folder.File("petariko.dat"), {SampleRecord({"new"}, 0, 0)}, false);
         }},
        {"history backup", "petariko.lbk",
         [](const TempFolder& folder) {
             // Takes the log's path, but the refusal expected below names the backup,
             // petariko.lbk.
             return AppendToHistory(folder.File("petariko.LOG"), SampleRecord({"new"}, 0, 0), true);
         }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        TempFolder folder;
        // mkdtemp makes the folder 0700, which would shut out the child running as nobody before
        // it reached the target.
        ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
        const std::string target = folder.File(writer.file);
        WriteBytes(target, "[Style]\r\nSplash=1\r\n");
        // The history file itself may be written by all: only its backup is barred.
        WriteBytes(folder.File("petariko.LOG"), RecordText(SampleRecord({"old"}, 0, 0)));
        ASSERT_EQ(::chmod(folder.File("petariko.LOG").c_str(), 0666), 0);
        // Comes after WriteBytes, since 0444 bars even the owner when the tests run without root.
        ASSERT_EQ(::chmod(target.c_str(), 0444), 0);

        EXPECT_EQ(AnswerWithoutPrivileges([&] { return ErrorOf(writer.write(folder)); }),
                  CannotWriteMessage(target, EACCES));
        EXPECT_EQ(ReadBytes(target), "[Style]\r\nSplash=1\r\n");
        EXPECT_EQ(PermissionsOf(target), 0444u);
        // For the history writer this also shows that a refused backup stops the append.
        EXPECT_EQ(ReadBytes(folder.File("petariko.LOG")), RecordText(SampleRecord({"old"}, 0, 0)));
        // The two are the target and petariko.LOG.
        EXPECT_EQ(folder.Names().size(), 2u);  // no temporary file left
    }
}

}  // namespace
