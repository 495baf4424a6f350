// A file the user may not write is never replaced, though the folder would allow the rename.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "core/file_access.h"
#include "records/data_file.h"
#include "records/history_file.h"
#include "settings/ini_file.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"

namespace {

// Runs what in a child process and gives back its answer. As root, whom no permission stops,
// the child runs as the user nobody; the files then belong to another user, as in a shared folder.
std::string InChildThatMayNotWriteOthersFiles(const std::function<std::string()>& what) {
    int answer[2];
    if (::pipe(answer) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        constexpr uid_t kNobody = 65534;
        const bool dropped = ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 &&
                                                  ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
        const std::string text = dropped ? what() : "could not drop root";
        (void)!::write(answer[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(answer[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = ::read(answer[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(answer[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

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
             return AppendToHistory(folder.File("petariko.LOG"), SampleRecord({"new"}, 0, 0), true);
         }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        TempFolder folder;
        ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
        const std::string target = folder.File(writer.file);
        WriteBytes(target, "[Style]\r\nSplash=1\r\n");
        // The history file itself may be written by all: only its backup is barred.
        WriteBytes(folder.File("petariko.LOG"), RecordText(SampleRecord({"old"}, 0, 0)));
        ASSERT_EQ(::chmod(folder.File("petariko.LOG").c_str(), 0666), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0444), 0);

        EXPECT_EQ(InChildThatMayNotWriteOthersFiles([&] { return ErrorOf(writer.write(folder)); }),
                  CannotWriteMessage(target, EACCES));
        EXPECT_EQ(ReadBytes(target), "[Style]\r\nSplash=1\r\n");
        EXPECT_EQ(PermissionsOf(target), 0444u);
        EXPECT_EQ(ReadBytes(folder.File("petariko.LOG")), RecordText(SampleRecord({"old"}, 0, 0)));
        EXPECT_EQ(folder.Names().size(), 2u);  // no temporary file left
    }
}

}  // namespace
