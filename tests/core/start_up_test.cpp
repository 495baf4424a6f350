/*
 * Checks the decisions made before the program's window opens: what the command line asks for,
 * which character type and session bus to set, and whether there is a desktop to show on. The
 * functions take the arguments and environment values as parameters, so the cases are plain tables
 * and no variable has to be changed. An empty string from the two choosing functions means that
 * the environment stays as it is.
 */
#include "core/start_up.h"

#include <gtest/gtest.h>

namespace {

// An unknown argument outweighs help and version, wherever it stands. The first element is skipped
// as the program's name. Toolkit options with a value use up the next argument, so in "-session
// -x" the "-x" is a value and not an unknown option, while "--style=Fusion" carries its own.
TEST(ParseCommandLine, HelpAndVersionWinOverRunning) {
    struct Case {
        std::vector<std::string_view> arguments;
        CommandLineAction expected;
    };
    const Case cases[] = {
        {{"petariko"}, CommandLineAction::Run},
        {{}, CommandLineAction::Run},
        {{"petariko", "--version"}, CommandLineAction::PrintVersion},
        {{"petariko", "-v"}, CommandLineAction::PrintVersion},
        {{"petariko", "--help"}, CommandLineAction::PrintHelp},
        {{"petariko", "-platform", "xcb", "-h"}, CommandLineAction::PrintHelp},
        {{"petariko", "-platform", "xcb"}, CommandLineAction::Run},  // left to the toolkit
        {{"--help"}, CommandLineAction::Run},  // the program's own name is no option
        {{"petariko", "--no-such-option"}, CommandLineAction::RefuseUnknownOption},
        {{"petariko", "-x", "--help"}, CommandLineAction::RefuseUnknownOption},
        {{"petariko", "--version", "--bogus=1"}, CommandLineAction::RefuseUnknownOption},
        {{"petariko", "-session", "-x", "--style=Fusion", "-reverse"}, CommandLineAction::Run},
        {{"petariko", "--platform", "xcb", "-display", ":1"}, CommandLineAction::Run},
        // The program takes no words: a file name, a lone dash, a word after an option.
        {{"petariko", "foo"}, CommandLineAction::RefuseUnknownOption},
        {{"petariko", "--help", "extra"}, CommandLineAction::RefuseUnknownOption},
        {{"petariko", "--platform", "xcb", "notes.dat"}, CommandLineAction::RefuseUnknownOption},
        {{"petariko", "-"}, CommandLineAction::RefuseUnknownOption},
        {{"petariko", "--"}, CommandLineAction::RefuseUnknownOption},
        {{"petariko", ""}, CommandLineAction::RefuseUnknownOption},
    };
    for (const Case& c : cases) {
        // The size is checked first because one case has no arguments at all and another has just
        // the program's name.
        EXPECT_EQ(ParseCommandLine(c.arguments), c.expected)
            << (c.arguments.size() > 1 ? c.arguments[1] : "");
    }
}

TEST(UnknownOption, IsTheFirstArgumentNeitherOursNorTheToolkitsAndItsLineNamesIt) {
    EXPECT_EQ(UnknownOption({"petariko", "-display", ":1", "--no-such-option", "-y"}),
              "--no-such-option");
    EXPECT_EQ(UnknownOption({"petariko", "-platformx"}), "-platformx");
    EXPECT_EQ(UnknownOption({"petariko", "-v", "foo", "bar"}), "foo");
    // An empty argument is itself the unknown one. The result then holds an empty string, which
    // differs from std::nullopt, so callers must test for presence and not for empty text.
    EXPECT_EQ(UnknownOption({"petariko", ""}), "");
    EXPECT_EQ(UnknownOption({"petariko", "-geometry"}),
              std::nullopt);  // a value the toolkit misses
    EXPECT_EQ(UnknownOption({"petariko", "-style", "foo", "-h"}), std::nullopt);
    for (const char* refused : {"--no-such-option", "foo"}) {
        const std::string line = UnknownOptionLine(refused);
        EXPECT_NE(line.find(refused), std::string::npos);
        EXPECT_NE(line.find("--help"), std::string::npos);
        // The first line break must also be the last character, so the message is exactly one
        // line.
        EXPECT_EQ(line.find('\n'), line.size() - 1);
    }
}

TEST(UsageText, NamesBothOptionsAndTheVersion) {
    const std::string text = UsageText("1.2.3");
    // rfind with position 0 can match at the start only, so this checks that the text begins with
    // the version line.
    EXPECT_EQ(text.rfind(VersionLine("1.2.3"), 0), 0u);
    EXPECT_NE(text.find("--help"), std::string::npos);
    EXPECT_NE(text.find("--version"), std::string::npos);
    EXPECT_EQ(VersionLine("1.2.3"), "ペタリコ for Windows 1.2.3\n");
}

// The arguments are LC_ALL, LC_CTYPE and LANG in their order of precedence, and the first that is
// not empty decides. In the third case "POSIX" hides the Japanese LC_CTYPE; in the fifth LC_CTYPE
// hides the "C" in LANG.
TEST(CharacterTypeToChoose, UtfEightOnlyWhenTheEnvironmentNamesNoneOrPlainC) {
    EXPECT_EQ(CharacterTypeToChoose("", "", ""), "C.UTF-8");
    EXPECT_EQ(CharacterTypeToChoose("", "", "C"), "C.UTF-8");
    EXPECT_EQ(CharacterTypeToChoose("POSIX", "ja_JP.UTF-8", ""), "C.UTF-8");  // LC_ALL decides
    EXPECT_EQ(CharacterTypeToChoose("", "", "ja_JP.UTF-8"), "");
    EXPECT_EQ(CharacterTypeToChoose("", "en_US.UTF-8", "C"), "");
    EXPECT_EQ(CharacterTypeToChoose("ja_JP.eucJP", "", ""), "");  // a named choice stays
}

// The flag says whether a bus is listening although none is named. A named address is left alone
// even when the flag is false.
TEST(SessionBusToChoose, NamesNoBusOnlyWhereNoneIsNamedOrListening) {
    EXPECT_EQ(SessionBusToChoose("", false), kNoSessionBus);
    EXPECT_EQ(SessionBusToChoose("", true), "");
    EXPECT_EQ(SessionBusToChoose("unix:path=/run/user/1000/bus", false), "");
    EXPECT_EQ(SessionBusToChoose("autolaunch:", false), "");  // asked for by the user
}

// An empty platform is treated like xcb and needs DISPLAY, while wayland needs its own variable
// and ignores DISPLAY. The offscreen and vnc platforms need neither, and vnc may carry options
// after a colon.
TEST(HasDesktopSession, NeedsTheServerOfThePlatformInUse) {
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool expected;
    };
    const Case cases[] = {
        {"", "", "", false},
        {"", ":0", "", true},
        {"", "", "wayland-0", false},  // the program asks for XWayland, which sets DISPLAY
        {"xcb", ":1", "", true},
        {"xcb", "", "wayland-0", false},
        {"wayland", "", "wayland-0", true},
        {"wayland", ":0", "", false},
        {"offscreen", "", "", true},
        {"vnc:size=800x600", "", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasDesktopSession(c.platform, c.display, c.wayland), c.expected)
            << c.platform << "|" << c.display << "|" << c.wayland;
    }
}

}  // namespace
