#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "records/data_file.h"
#include "records/history_file.h"
#include "support/lock_holder.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"

namespace {

// Another user's process keeps the lock that a keep or a save takes in a folder both may use:
// the program neither waits for it for good nor writes without it, and says who holds it.
TEST(HeldLocks, ALockKeptByAnotherUserIsToldAndNothingIsWritten) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "holding a lock as another user needs root";
    }
    TempFolder folder;
    const std::string history = folder.File("petariko.LOG");
    const std::string data = folder.File("petariko.dat");
    const std::string before = RecordText(SampleRecord({"old"}, 10, 20));
    WriteBytes(history, before);
    WriteBytes(data, before);

    struct Case {
        const char* name;
        std::string locked;  // what the other user's process holds
        std::string written;
        std::function<Status()> write;
    };
    const Case cases[] = {
        {"history append", history, history,
         [&] { return AppendToHistory(history, SampleRecord({"new"}, 0, 0), false); }},
        {"data save", folder.path(), data,
         [&] {
             return SaveDataFileTextIfAsKnown(data, DataText("0\r\n"), false, [] { return true; })
                 .status;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LockHolder holder(c.locked, LockHolder::kNobody);
        ASSERT_TRUE(holder.holding());
        const Status status = c.write();
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error(),
                  c.written + " に書き込めません (ほかのユーザー (nobody) がロックしています)");
        EXPECT_EQ(ReadBytes(c.written), before);
    }
}

}  // namespace
