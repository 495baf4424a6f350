/*
 * Checks the path of a command to an already running copy: arguments are parsed into a request,
 * its text is vetted, and the request is encoded, sent and decoded. Parsing, vetting and coding
 * are tested on values in memory. The sending test covers only the case where nobody answers, so
 * no second process is needed.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/file_access.h"

namespace {

// When request is false, only request and error are compared; the command, text and
// fromStandardInput of such a row are fillers.
struct ParseCase {
    std::vector<std::string_view> arguments;
    bool request;
    RemoteCommand command;
    std::string text;
    bool fromStandardInput;
    bool error;
};

// An argument that is no remote option, such as "--lis", gives neither a request nor an error; a
// known option with too many arguments gives an error.
TEST(ParseRemoteCommand, TheTableOfOptionsAndTheTextOnlyNewTakes) {
    const ParseCase cases[] = {
        {{"petariko"}, false, {}, "", false, false},
        {{"petariko", "--version"}, false, {}, "", false, false},
        {{"petariko", "--new"}, true, RemoteCommand::New, "", false, false},
        {{"petariko", "--new", "買い物\nミルク"},
         true,
         RemoteCommand::New,
         "買い物\nミルク",
         false,
         false},
        {{"petariko", "--new", "-"}, true, RemoteCommand::New, "", true, false},
        {{"petariko", "--new", ""}, true, RemoteCommand::New, "", false, false},
        {{"petariko", "--new", "a", "b"}, false, {}, "", false, true},
        {{"petariko", "--show-all"}, true, RemoteCommand::ShowAll, "", false, false},
        {{"petariko", "--list"}, true, RemoteCommand::List, "", false, false},
        {{"petariko", "--list", "x"}, false, {}, "", false, true},
        {{"petariko", "--list-window"}, true, RemoteCommand::ListWindow, "", false, false},
        {{"petariko", "--lis"}, false, {}, "", false, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ParseCase& c = cases[i];
        const RemoteParse parsed = ParseRemoteCommand(c.arguments);
        // Must be an ASSERT: the lines below dereference the request, which is empty if this
        // fails.
        ASSERT_EQ(parsed.request.has_value(), c.request) << "case " << i;
        EXPECT_EQ(!parsed.error.empty(), c.error) << "case " << i;
        if (c.request) {
            EXPECT_EQ(parsed.request->command, c.command) << "case " << i;
            EXPECT_EQ(parsed.request->text, c.text) << "case " << i;
            EXPECT_EQ(parsed.request->fromStandardInput, c.fromStandardInput) << "case " << i;
        }
    }
    EXPECT_FALSE(StartsTheProgram(RemoteCommand::List));
    EXPECT_TRUE(StartsTheProgram(RemoteCommand::New));
}

TEST(NoteTextRefusal, BinaryAndOversizedTextsAreRefusedAnEmptyOneIsNot) {
    EXPECT_EQ(NoteTextRefusal(""), "");
    EXPECT_EQ(NoteTextRefusal("メモ\r\n\ttab"), "");
    // The length is given because a plain literal would end at the zero byte and pass as "a".
    EXPECT_NE(NoteTextRefusal(std::string("a\0b", 3)), "");
    // The byte e9 is é in Latin-1 but an unfinished sequence in UTF-8.
    EXPECT_NE(NoteTextRefusal("caf\xe9"), "");
    EXPECT_NE(NoteTextRefusal("\xe3\x81"), "");  // cut in a character
    // The limit itself is still accepted; one byte more is refused.
    EXPECT_EQ(NoteTextRefusal(std::string(kMaxFileBytes, 'a')), "");
    EXPECT_NE(NoteTextRefusal(std::string(kMaxFileBytes + 1, 'a')), "");
}

TEST(RemoteRequestBytes, ARequestGoesOverTheSocketWholeAndOnlyWhole) {
    // The length 10 counts the final zero byte (3 + 1 + 5 + 1), so the text must travel by its
    // size, not up to a terminator.
    const RemoteRequest sent{RemoteCommand::New, std::string("two\nlines\0", 10), false};
    const std::string bytes = EncodeRequest(sent);
    bool incomplete = false;
    const std::optional<RemoteRequest> got = DecodeRequest(bytes, incomplete);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->command, RemoteCommand::New);
    EXPECT_EQ(got->text, sent.text);
    // Nothing at all, a cut inside the header, and all but the last byte: each may still be
    // completed by further reading.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, bytes.size() - 1}) {
        EXPECT_FALSE(DecodeRequest(std::string_view(bytes).substr(0, cut), incomplete));
        EXPECT_TRUE(incomplete) << cut;
    }
    // More bytes cannot mend these, so they are refused outright: "new 3" is followed by four
    // bytes, and list takes no text. The flag is still true from the loop above, so the decoder
    // has to clear it.
    for (const std::string& bad :
         {std::string("new 3\nabcd"), std::string("list 1\nx"), std::string("delete 0\n"),
          std::string("new x\n"), std::string("new 999999999999\n"), std::string("new\n")}) {
        EXPECT_FALSE(DecodeRequest(bad, incomplete)) << bad;
        EXPECT_FALSE(incomplete) << bad;
    }
    EXPECT_EQ(DecodeRequest(EncodeRequest({RemoteCommand::List, "", false}), incomplete)->command,
              RemoteCommand::List);
    EXPECT_EQ(CommandSocketPath("/run/user/1000/petariko-0123456789abcdef.lock"),
              "/run/user/1000/petariko-0123456789abcdef.sock");
}

TEST(SendToRunningCopy, NoCopyListeningIsNoAnswer) {
    EXPECT_FALSE(SendToRunningCopy("/nonexistent/petariko.sock", "list 0\n"));
    // 200 characters do not fit in a Unix socket address (108 bytes on Linux), so this must fail
    // without a cut path being tried.
    EXPECT_FALSE(SendToRunningCopy(std::string(200, 'x'), "list 0\n"));
}

}  // namespace
