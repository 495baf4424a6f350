/*
 * Checks that one copy of the program runs for each files folder. Acquire has three outcomes: no
 * guard when another copy runs, a guard with held() true when the lock was taken, and a guard with
 * held() false and an error when there was no place for it. Two locks work together, one in the
 * runtime folder under a hashed name and one in the files folder itself, and several tests disable
 * one to show the other. The fixture gives each test its own temporary root; environment variables
 * and the umask belong to the whole process and must be put back.
 */
#include "core/single_instance.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/lock_holder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for the length of a scope and then restores what was
// there. The name is kept as a pointer and must outlive the object, as the string literals used
// here do.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before any change, because setenv may invalidate the pointer
        // from getenv. An empty old_ records that the variable was not set, which the destructor
        // must tell apart from a variable set to "".
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class SingleInstanceTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so it needs a writable array, and the name
        // is read from it afterwards.
        char pattern[] = "/tmp/single-instance-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        runtime_ = root_ + "/runtime";
        // The mode is 0700 because a runtime folder open to others is not accepted for the lock.
        ASSERT_EQ(mkdir(runtime_.c_str(), 0700), 0);
    }
    void TearDown() override {
        // Restores access to the folder so that remove_all can empty it whatever mode a test left.
        chmod(runtime_.c_str(), 0700);
        fs::remove_all(root_);
    }

    static unsigned ModeOf(const std::string& path) {
        struct stat info {};
        // This is an EXPECT because ASSERT cannot be used in a function that returns a value.
        // After a failure the zeroed struct gives mode 0.
        EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 0777;
    }

    std::string root_;
    std::string runtime_;
};

TEST_F(SingleInstanceTest, SecondCopyOfTheSameHomeIsRefusedUntilTheFirstEnds) {
    std::optional<SingleInstanceGuard> first =
        SingleInstanceGuard::Acquire("/opt/petariko/", runtime_);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->held());
    EXPECT_EQ(first->lockPath(),
              runtime_ + "/" + SingleInstanceGuard::LockFileName("/opt/petariko/"));
    EXPECT_EQ(ModeOf(first->lockPath()), 0600u);

    // The refusal happens within one process, where plain fcntl record locks would not conflict
    // with each other. The kind of lock used must therefore conflict between two separate opens.
    EXPECT_FALSE(SingleInstanceGuard::Acquire("/opt/petariko/", runtime_).has_value());

    // A moved guard keeps the lock; only the last owner lets go.
    SingleInstanceGuard moved = std::move(*first);
    // Destroys the moved-from guard, which must no longer release the lock it handed over.
    first.reset();
    EXPECT_FALSE(SingleInstanceGuard::Acquire("/opt/petariko/", runtime_).has_value());

    { SingleInstanceGuard gone = std::move(moved); }
    std::optional<SingleInstanceGuard> next =
        SingleInstanceGuard::Acquire("/opt/petariko/", runtime_);
    ASSERT_TRUE(next.has_value());
    EXPECT_TRUE(next->held());
}

TEST_F(SingleInstanceTest, CopiesInDifferentFoldersRunSideBySide) {
    // Both guards share a runtime folder, so it is the hash of the files folder in the lock name
    // that keeps them apart.
    auto a = SingleInstanceGuard::Acquire("/home/u/notes-a/", runtime_);
    auto b = SingleInstanceGuard::Acquire("/home/u/notes-b/", runtime_);
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(b.has_value());
    EXPECT_TRUE(a->held());
    EXPECT_TRUE(b->held());
    EXPECT_NE(a->lockPath(), b->lockPath());
}

// A copy started with XDG_RUNTIME_DIR and one started without it must not share the notes.
TEST_F(SingleInstanceTest, OneCopyPerFilesFolderWhateverTheRuntimeFolder) {
    const std::string home = root_ + "/notes/";
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    const std::string otherRuntime = root_ + "/runtime-2";
    ASSERT_EQ(mkdir(otherRuntime.c_str(), 0700), 0);

    auto first = SingleInstanceGuard::Acquire(home, runtime_);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->held());
    EXPECT_EQ(ModeOf(SingleInstanceGuard::FolderLockPath(home)), 0600u);
    // With another runtime folder the hashed lock is free, so this refusal can only come from the
    // lock in the files folder.
    EXPECT_FALSE(SingleInstanceGuard::Acquire(home, otherRuntime).has_value());
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        ScopedEnv cacheHome("XDG_CACHE_HOME", (root_ + "/cache").c_str());
        // An empty runtime argument makes Acquire look at the environment. With no runtime folder
        // there, its lock goes to the cache folder, and the files folder must still refuse.
        EXPECT_FALSE(SingleInstanceGuard::Acquire(home, "").has_value());
    }
    first.reset();
    // The temporary guard ends with this statement, so the steps below start with no lock held.
    EXPECT_TRUE(SingleInstanceGuard::Acquire(home, otherRuntime).has_value());

    // A link or a fifo in place of the lock file is neither followed nor waited on.
    const std::string lock = SingleInstanceGuard::FolderLockPath(home);
    // The lock file stays on disk after its guard ends, so it has to be removed before a fifo can
    // take its name.
    ASSERT_EQ(unlink(lock.c_str()), 0);
    ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
    auto withFifo = SingleInstanceGuard::Acquire(home, runtime_);
    ASSERT_TRUE(withFifo.has_value());
    EXPECT_TRUE(withFifo->held());
}

// In a files folder that others may write, another user's lock file or another user's hold of
// the lock is no running copy: the program starts, guarded by its runtime lock, and says why the
// folder's lock is not used. A lock file the user owns and nobody holds is used as before.
TEST_F(SingleInstanceTest, AnotherUsersLockInASharedFolderIsToldNotTakenForARunningCopy) {
    // Giving a file to another user and acting as that user both need root, so the test is skipped
    // otherwise.
    if (geteuid() != 0) {
        GTEST_SKIP() << "a lock file of another user needs root";
    }
    const std::string shared = root_ + "/shared/";
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    // mkdir filters its mode through the umask, so chmod is what makes the folder writable by all,
    // with the sticky bit set as in /tmp.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string lock = SingleInstanceGuard::FolderLockPath(shared);

    struct Case {
        const char* name;
        uid_t owner;
        std::string told;
    };
    const Case cases[] = {
        {"planted lock file", LockHolder::kNobody,
         lock + " はほかのユーザーが書き込めるフォルダーにある、ほかのユーザー (nobody) "
                "のロックファイルです"},
        {"own lock file held by another user", geteuid(),
         lock + " はほかのユーザー (nobody) がロックしています"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(lock.c_str());
        // O_EXCL makes sure that this is a new file and not a leftover from the previous case. The
        // umask may trim its mode, hence the chmod below.
        const int made = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        ASSERT_GE(made, 0);
        ASSERT_EQ(write(made, "x", 1), 1);
        close(made);
        ASSERT_EQ(chmod(lock.c_str(), 0666), 0);
        ASSERT_EQ(chown(lock.c_str(), c.owner, c.owner), 0);
        // Holds the lock as another user until the end of the loop body. It must be in place
        // before Acquire is called.
        const LockHolder holder(lock, LockHolder::kNobody);
        ASSERT_TRUE(holder.holding());

        auto guard = SingleInstanceGuard::Acquire(shared, runtime_);
        ASSERT_TRUE(guard.has_value());
        EXPECT_TRUE(guard->held()) << guard->error();
        EXPECT_EQ(guard->notice(), c.told);
        // Acquire must not tighten the mode of a lock file that it does not take; one of its own
        // would be 0600.
        EXPECT_EQ(ModeOf(lock), 0666u);
        // The runtime lock still keeps a second copy out.
        EXPECT_FALSE(SingleInstanceGuard::Acquire(shared, runtime_).has_value());
    }

    unlink(lock.c_str());
    auto own = SingleInstanceGuard::Acquire(shared, runtime_);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->notice(), "");
    // The runtime folder named here does not exist, so the refusal comes from the files folder's
    // lock, which shows that it is in use again.
    EXPECT_FALSE(SingleInstanceGuard::Acquire(shared, root_ + "/no-runtime").has_value());
}

TEST_F(SingleInstanceTest, LockFileNameIsAStableHashOfTheHome) {
    // FNV-1a of the empty string: the same name in every build and version.
    EXPECT_EQ(SingleInstanceGuard::LockFileName(""), "petariko-cbf29ce484222325.lock");
    // Copies started separately find each other through this name alone, so equal folders must
    // give equal names.
    EXPECT_EQ(SingleInstanceGuard::LockFileName("/a/"), SingleInstanceGuard::LockFileName("/a/"));
    EXPECT_NE(SingleInstanceGuard::LockFileName("/a/"), SingleInstanceGuard::LockFileName("/b/"));
}

TEST_F(SingleInstanceTest, TheLockEndsWithTheProcessThatHeldIt) {
    // The child reports through this pipe once it has tried to take the lock, so the parent need
    // not guess how long to wait.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto guard = SingleInstanceGuard::Acquire("/srv/notes/", runtime_);
        const char held = guard && guard->held() ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        // Keeps the guard alive until the parent kills the process. _exit would end the child
        // without running the parent's test clean-up a second time.
        pause();
        _exit(0);
    }
    // With the parent's write end closed, read returns 0 if the child dies before reporting. Left
    // open, it would block forever.
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    EXPECT_EQ(held, 'y');

    EXPECT_FALSE(SingleInstanceGuard::Acquire("/srv/notes/", runtime_).has_value());

    // SIGKILL runs no destructors, so the lock must go when the kernel closes the child's files.
    // waitpid makes sure that this has happened before the next Acquire.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    auto after = SingleInstanceGuard::Acquire("/srv/notes/", runtime_);
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->held());
}

TEST_F(SingleInstanceTest, WithoutAUsableRuntimeFolderTheLockGoesToAPrivateFolder) {
    const std::string shared = root_ + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);

    struct Case {
        const char* name;
        std::optional<std::string> xdgRuntimeDir;
    };
    const Case cases[] = {
        {"unset", std::nullopt},
        {"empty", std::string()},
        {"missing folder", root_ + "/no-such-folder"},
        {"folder open to everyone", shared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // c is a reference into the array, so the difference is the case's index. A cache folder
        // per case means that Acquire has to create it anew.
        const std::string cache = root_ + "/cache-" + std::to_string(&c - cases);
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.xdgRuntimeDir ? c.xdgRuntimeDir->c_str() : nullptr);
        ScopedEnv cacheHome("XDG_CACHE_HOME", cache.c_str());
        // Under this mask a folder made with mode 0777 would come out as 0755, so the 0700 checks
        // below show that a private mode was asked for.
        const mode_t oldMask = umask(022);

        auto guard = SingleInstanceGuard::Acquire("/opt/petariko/", "");
        // Restored before the assertions, since a failing ASSERT leaves the function at once and
        // the mask would stay changed for later tests.
        umask(oldMask);
        ASSERT_TRUE(guard.has_value());
        EXPECT_TRUE(guard->held()) << guard->error();
        EXPECT_EQ(SingleInstanceGuard::FallbackFolder(), cache + "/petariko");
        EXPECT_EQ(guard->lockPath(),
                  cache + "/petariko/" + SingleInstanceGuard::LockFileName("/opt/petariko/"));
        EXPECT_EQ(ModeOf(cache), 0700u);
        EXPECT_EQ(ModeOf(cache + "/petariko"), 0700u);
        EXPECT_FALSE(
            fs::exists(shared + "/" + SingleInstanceGuard::LockFileName("/opt/petariko/")));
    }
}

// The fallback folder may already exist with wider permissions. Acquire must then narrow it to
// 0700 rather than accept it or give up.
TEST_F(SingleInstanceTest, AnExistingFallbackFolderIsMadePrivate) {
    const std::string cache = root_ + "/cache";
    ASSERT_EQ(mkdir(cache.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((cache + "/petariko").c_str(), 0755), 0);
    ASSERT_EQ(chmod((cache + "/petariko").c_str(), 0755), 0);
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv cacheHome("XDG_CACHE_HOME", cache.c_str());

    auto guard = SingleInstanceGuard::Acquire("/opt/petariko/", "");
    ASSERT_TRUE(guard.has_value());
    EXPECT_TRUE(guard->held());
    EXPECT_EQ(ModeOf(cache + "/petariko"), 0700u);
}

TEST_F(SingleInstanceTest, NoPlaceForTheLockIsAnErrorNotARunningCopy) {
    const std::string file = root_ + "/plain-file";
    std::FILE* created = std::fopen(file.c_str(), "w");
    ASSERT_NE(created, nullptr);
    std::fclose(created);
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv cacheHome("XDG_CACHE_HOME", file.c_str());  // a folder cannot be made under a file

    auto guard = SingleInstanceGuard::Acquire("/opt/petariko/", "");
    // A guard is returned although nothing is locked. An empty result would tell the caller that
    // another copy is running.
    ASSERT_TRUE(guard.has_value());
    EXPECT_FALSE(guard->held());
    EXPECT_NE(guard->error().find(file), std::string::npos) << guard->error();
}

}  // namespace
