/*
 * Checks the small file that gives a host its identity: where it lies, how its text is read and
 * written, and how LoadOrMakeMachineIdentity finds or adds a host's entry. The last test uses one
 * file throughout, and its steps build on the entries left by earlier calls.
 */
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
    // A trailing slash on the state folder must not be doubled, and a relative folder is ignored
    // in favour of the one under the home folder.
    EXPECT_EQ(MachineIdentityPath("/s/state/", "/home/u"), "/s/state/petariko/machine-id");
    EXPECT_EQ(MachineIdentityPath("", "/home/u"), "/home/u/.local/state/petariko/machine-id");
    EXPECT_EQ(MachineIdentityPath("relative", "/home/u"),
              "/home/u/.local/state/petariko/machine-id");
}

TEST(MachineIdentity, FileHoldsSixteenHexDigitsAndAHostALine) {
    EXPECT_EQ(ParseMachineIdentity("0123456789abcdef"), 0x0123456789ABCDEFu);
    // Zero is refused because it is no valid identity. Capital digits, short numbers and blanks
    // inside the number are refused as well.
    for (const char* bad : {"", "0000000000000000", "0000000000000ABC", "abc", "0000000000000abcd",
                            "000000000000 abc"}) {
        EXPECT_EQ(ParseMachineIdentity(bad), std::nullopt) << bad;
    }
    // A bad line is skipped without losing its neighbours. The host name is everything after the
    // first space, so "two words" survives a round trip.
    const MachineIdentities read =
        ParseMachineIdentities("0000000000000abc one\nbad line\n0000000000000def two words\n");
    ASSERT_EQ(read.hosts.size(), 2u);
    EXPECT_EQ(read.hosts[1], std::make_pair(MachineId{0xDEF}, std::string("two words")));
    EXPECT_EQ(MachineIdentitiesText(read), "0000000000000abc one\n0000000000000def two words\n");
}

TEST(MachineIdentity, IsMadeOnceForEachHostAndKept) {
    TempFolder folder;
    const std::string path = folder.path() + "/state/petariko/machine-id";
    const Result<MachineId> made = LoadOrMakeMachineIdentity(path, "laptop");
    ASSERT_TRUE(made) << made.error();
    EXPECT_NE(*made, 0u);
    EXPECT_EQ(LoadOrMakeMachineIdentity(path, "laptop").value(), *made);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask 077 covers the group and other bits, so the file must be private to its owner.
    EXPECT_EQ(st.st_mode & 077, 0u);

    // The same home on another host (a network home, a copied one): another identity, and each
    // host keeps its own.
    const Result<MachineId> other = LoadOrMakeMachineIdentity(path, "desktop");
    ASSERT_TRUE(other);
    EXPECT_NE(*other, *made);
    EXPECT_EQ(LoadOrMakeMachineIdentity(path, "laptop").value(), *made);
    EXPECT_EQ(LoadOrMakeMachineIdentity(path, "desktop").value(), *other);

    // An earlier version's file of the digits alone is taken by the first host that reads it.
    std::ofstream(path) << "0000000000000abc\n";
    // The order matters: laptop claims the bare number, and desktop must then find it taken. The
    // third call shows that the claim was stored and outlives the new entry.
    EXPECT_EQ(LoadOrMakeMachineIdentity(path, "laptop").value(), 0xABCu);
    EXPECT_NE(LoadOrMakeMachineIdentity(path, "desktop").value(), 0xABCu);
    EXPECT_EQ(LoadOrMakeMachineIdentity(path, "laptop").value(), 0xABCu);

    // A file that does not read gets a new identity.
    std::ofstream(path) << "garbage";
    const Result<MachineId> fresh = LoadOrMakeMachineIdentity(path, "laptop");
    ASSERT_TRUE(fresh);
    // The identity returned must also be the one written, or the next start would produce a
    // different one.
    EXPECT_EQ(ParseMachineIdentities(ReadFileText(path).text).hosts.at(0).first, *fresh);
}

}  // namespace
