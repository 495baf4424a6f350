#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "core/file_access.h"
#include "core/machine_identity.h"
#include "support/temp_folder.h"

namespace {

TEST(MachineIdentity, LivesInTheUsersStateFolder) {
    EXPECT_EQ(MachineIdentityPath("/s/state", "/home/u"), "/s/state/petariko/machine-id");
    EXPECT_EQ(MachineIdentityPath("/s/state/", "/home/u"), "/s/state/petariko/machine-id");
    EXPECT_EQ(MachineIdentityPath("", "/home/u"), "/home/u/.local/state/petariko/machine-id");
    EXPECT_EQ(MachineIdentityPath("relative", "/home/u"),
              "/home/u/.local/state/petariko/machine-id");
}

TEST(MachineIdentity, FileHoldsSixteenHexDigits) {
    EXPECT_EQ(MachineIdentityText(0xABC), "0000000000000abc\n");
    EXPECT_EQ(ParseMachineIdentity("0000000000000abc\n"), 0xABCu);
    EXPECT_EQ(ParseMachineIdentity("0123456789abcdef"), 0x0123456789ABCDEFu);
    for (const char* bad : {"", "0000000000000000\n", "0000000000000ABC", "abc",
                            "0000000000000abcd", "000000000000 abc"}) {
        EXPECT_EQ(ParseMachineIdentity(bad), std::nullopt) << bad;
    }
}

TEST(MachineIdentity, IsMadeOnceAndKept) {
    TempFolder folder;
    const std::string path = folder.path() + "/state/petariko/machine-id";
    const Result<MachineId> made = LoadOrMakeMachineIdentity(path);
    ASSERT_TRUE(made) << made.error();
    EXPECT_NE(*made, 0u);
    const Result<MachineId> again = LoadOrMakeMachineIdentity(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *made);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);

    // A file that does not read is replaced by a new identity.
    std::ofstream(path) << "garbage";
    const Result<MachineId> fresh = LoadOrMakeMachineIdentity(path);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(ParseMachineIdentity(ReadFileText(path).text), *fresh);
}

}  // namespace
