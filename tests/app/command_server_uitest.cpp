/*
 * Checks a CommandServer in two ways: through its socket, from a forked child that reports by its
 * exit status, and by calling Run directly and looking at the notes it makes. The socket part
 * shows who gets an answer, the Run part what a command does. The steps build on each other, since
 * the later note counts and the list text depend on the notes made before.
 */
#include "app/command_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "core/command_line.h"
#include "support/modal.h"
#include "support/note_fixture.h"

namespace {

// These double as exit statuses of the child; 2 is left out because it reports a failed setuid.
enum Reached { kNotConnected = 0, kAnswered = 1, kConnectedButNoAnswer = 3 };

// What a process of uid gets from the socket.
int AnswerAs(uid_t uid, const std::string& socket) {
    // The child leaves by _exit, so it doesn't run the exit handlers or flush the buffers it
    // inherited from the test process.
    const pid_t child = ::fork();
    if (child == 0) {
        if (uid != ::geteuid() && ::setuid(uid) != 0) {
            ::_exit(2);
        }
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // A bare connection is tried first, to tell a socket that can't be reached from one that
        // accepts and then gives no answer.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::_exit(kNotConnected);
        }
        ::close(fd);
        ::_exit(SendToRunningCopy(socket, EncodeRequest({RemoteCommand::List, "", false}))
                    ? kAnswered
                    : kConnectedButNoAnswer);
    }
    int status = -1;
    // The server lives in this process, so the parent polls instead of blocking while the child
    // asks. If the child never ends, status stays -1, which doesn't count as a normal exit, and
    // the result is -1.
    EXPECT_TRUE(WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 15000));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CommandServerTest : public NoteFixture {};

TEST_F(CommandServerTest, TheSocketAnswersTheUserOnlyAndMakesNotesBesideTheNoteUsedLast) {
    TfrmPostit* used = MakeNote(200, 150);
    // A folder every user can reach, so that only the socket's own checks keep others out.
    char shared[] = "/tmp/petariko-peer-XXXXXX";
    ASSERT_NE(::mkdtemp(shared), nullptr);
    const std::string socket = std::string(shared) + "/petariko.sock";
    // Held in an optional so that the server can be ended before its socket and folder are
    // removed.
    std::optional<CommandServer> server(std::in_place, socket);
    struct stat socketInfo {};
    ASSERT_EQ(::stat(socket.c_str(), &socketInfo), 0);
    EXPECT_EQ(socketInfo.st_mode & 0777, 0600u);
    EXPECT_EQ(AnswerAs(::geteuid(), socket), kAnswered);

    EXPECT_TRUE(CommandServer::Run({RemoteCommand::New, "買い物\nミルク", false}).ok);
    ASSERT_EQ(Notes().size(), 2);
    // Finds the new note without relying on the order of Notes().
    TfrmPostit* made = Notes().front() == used ? Notes().back() : Notes().front();
    EXPECT_EQ(made->pos(), QPoint(210, 160));
    EXPECT_EQ(made->Text(), QStringLiteral("買い物\nミルク"));
    // Only the first line of a note is listed, so "ミルク" is absent; the note without text gets a
    // placeholder.
    EXPECT_EQ(CommandServer::Run({RemoteCommand::List, "", false}).text,
              QStringLiteral("買い物\n(メモ内容はありません)\n"));
    // The length is given because a plain literal would end at the zero byte and send just "a".
    EXPECT_FALSE(CommandServer::Run({RemoteCommand::New, std::string("a\0b", 3), false}).ok);
    EXPECT_EQ(Notes().size(), 2);

    // Only root can switch the child to another user, so other runs skip this part.
    if (::geteuid() == 0) {
        // With the folder and the socket open to all, another user's process connects and gets
        // no answer.
        ::chmod(shared, 0777);
        ::chmod(socket.c_str(), 0666);
        EXPECT_EQ(AnswerAs(65534, socket), kConnectedButNoAnswer);
        EXPECT_EQ(Notes().size(), 2);
    }
    server.reset();
    ::unlink(socket.c_str());
    ::rmdir(shared);
}

}  // namespace
