/*
 * Answers the questions of a program start from strings the caller passes in; it reads no
 * environment variable itself and leaves printing and setting to the caller. For the command line,
 * UnknownOption must accept every argument before ParseCommandLine looks for an action of the
 * program's own. The other functions build the texts to show, choose a locale and a bus address,
 * and tell whether a desktop can be reached.
 */
#include "core/start_up.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

// The toolkit's options, which it reads from the same command line: those that take the next
// argument as their value, and those that stand alone.
constexpr std::array<std::string_view, 16> kToolkitOptionsWithValue = {
    "platform",     "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon",  "qwindowtitle",       "session",       "display", "geometry",
    "style",        "stylesheet",         "name",          "title",   "visual",
    "qmljsdebugger"};
// The table an option stands in decides how far the walk in UnknownOption moves. With "sync" among
// the options with a value, "-sync --bogus" would pass unnoticed; with "style" here, the "fusion"
// of "-style fusion" would be refused as a word.
constexpr std::array<std::string_view, 5> kToolkitFlags = {"reverse", "widgetcount", "sync",
                                                           "nograb", "dograb"};

// The program's own options, first found wins; a new option is one more row.
struct OwnOption {
    std::string_view longName;
    std::string_view shortName;
    CommandLineAction action;
};
constexpr std::array<OwnOption, 2> kOwnOptions = {{
    {"--help", "-h", CommandLineAction::PrintHelp},
    {"--version", "-v", CommandLineAction::PrintVersion},
}};

// Matches the whole argument, so "--help=1" is not found here. The pointer leads into the constant
// table and stays valid; null means no match.
const OwnOption* OwnOptionNamed(std::string_view argument) {
    for (const OwnOption& option : kOwnOptions) {
        if (argument == option.longName || argument == option.shortName) {
            return &option;
        }
    }
    return nullptr;
}

// A lone "-" is too short to be an option and counts as a word.
bool IsOption(std::string_view argument) {
    return argument.size() >= 2 && argument[0] == '-';
}

// The toolkit's option without its one or two dashes and without an "=value".
std::string_view ToolkitName(std::string_view argument) {
    // Needs an argument that passed IsOption, since there must be a dash to remove. Both "-style"
    // and "--style=fusion" give "style".
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

CommandLineAction ParseCommandLine(const std::vector<std::string_view>& arguments) {
    // The whole line is checked before any action is picked, so "--help --bogus" is refused rather
    // than answered with the help.
    if (UnknownOption(arguments)) {
        return CommandLineAction::RefuseUnknownOption;
    }
    // Argument 0 is the program's own name, so both walks start at 1.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (const OwnOption* option = OwnOptionNamed(arguments[i])) {
            return option->action;
        }
    }
    return CommandLineAction::Run;
}

// The view returned points at the caller's argument text and is valid only as long as that is.
std::optional<std::string_view> UnknownOption(const std::vector<std::string_view>& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (OwnOptionNamed(argument) != nullptr) {
            continue;
        }
        // A word gets the empty name, which is in neither table, so it falls through to the
        // refusal below; "--" ends the same way.
        const std::string_view name = IsOption(argument) ? ToolkitName(argument) : "";
        if (Contains(kToolkitFlags, name)) {
            continue;
        }
        if (Contains(kToolkitOptionsWithValue, name)) {
            // "-style fusion" uses up two arguments, "-style=fusion" one. When the value is
            // missing at the end of the line, the index passes the end and the loop stops without
            // a refusal.
            if (argument.find('=') == std::string_view::npos) {
                ++i;  // its value, whatever it looks like
            }
            continue;
        }
        // An option neither ours nor the toolkit's, or a word: the program takes none.
        return argument;
    }
    return std::nullopt;
}

std::string UnknownOptionLine(std::string_view argument) {
    const std::string name(argument);
    if (!IsOption(argument)) {
        return "petariko: 引数 \"" + name + "\" は受け付けません。使い方は petariko --help で" +
               "表示します / unexpected argument \"" + name + "\"; see petariko --help\n";
    }
    return "petariko: " + name + " というオプションはありません。使い方は petariko --help で" +
           "表示します / unknown option " + name + "; see petariko --help\n";
}

std::string VersionLine(std::string_view version) {
    return "ペタリコ for Windows " + std::string(version) + "\n";
}

std::string UsageText(std::string_view version) {
    // Starting from VersionLine keeps the wording of the version in one place.
    return VersionLine(version) +
           "\n"
           "使い方 / Usage: petariko [--help | --version | --new [TEXT | -] | --show-all | --list |\n"
           "                          --list-window]\n"
           "\n"
           "デスクトップに付箋メモを貼るプログラムです。メモは終了時と変更のたびに保存され、\n"
           "次の起動で元の場所に戻ります。操作はメモを右クリックしたメニューから行います。\n"
           "Sticky notes on the desktop. Notes are saved as they change and at exit, and come\n"
           "back where they were at the next start. Right-click a note for its menu.\n"
           "\n"
           "  -h, --help     この説明を表示して終了する / print this text and exit\n"
           "  -v, --version  バージョンを表示して終了する / print the version and exit\n"
           "  --new [TEXT]   新しいメモを作る (- は標準入力の文字) / make a note (- reads stdin)\n"
           "  --show-all     すべてのメモを前面に / bring every note to the front\n"
           "  --list         メモの 1 行目を表示する / print each note's first line\n"
           "  --list-window  メモの一覧を開く / open the note list\n"
           "動いているプログラムに伝えます。動いていなければ起動します (--list を除く)。\n"
           "They go to the running program, which is started first if none runs (not --list).\n"
           "\n"
           "ファイル / Files: petariko.INI (設定 / settings), petariko.dat (メモ / notes),\n"
           "petariko.LOG (履歴 / history), beside the program when its folder is writable and it\n"
           "is not installed; otherwise the notes and history in $XDG_DATA_HOME/petariko\n"
           "(~/.local/share/petariko), the settings in $XDG_CONFIG_HOME/petariko\n"
           "(~/.config/petariko).\n";
}

std::string CharacterTypeToChoose(std::string_view lcAll, std::string_view lcCtype,
                                  std::string_view lang) {
    // The variable that decides, as the C library reads them.
    const std::string_view chosen = !lcAll.empty() ? lcAll : !lcCtype.empty() ? lcCtype : lang;
    // Only the deciding variable counts: LC_ALL "C" with LANG "ja_JP.UTF-8" still gives "C.UTF-8".
    // Another named locale is kept, even one that is not UTF-8.
    if (chosen.empty() || chosen == "C" || chosen == "POSIX") {
        return "C.UTF-8";
    }
    return {};
}

std::string SessionBusToChoose(std::string_view busAddress, bool userBusSocketExists) {
    // Either sign of a bus is enough to leave the address alone.
    if (!busAddress.empty() || userBusSocketExists) {
        return {};
    }
    return kNoSessionBus;
}

bool HasDesktopSession(std::string_view qpaPlatform, std::string_view display,
                       std::string_view waylandDisplay) {
    // "xcb", "wayland" and "wayland-egl" need a server; another chosen platform brings its own.
    const std::string_view platform = qpaPlatform.substr(0, qpaPlatform.find(':'));
    // Anything after a colon was cut off above, so only the platform's name is compared.
    // "offscreen" returns true here even with no display; an empty name goes on to the display
    // check.
    if (!platform.empty() && platform != "xcb" && platform.substr(0, 7) != "wayland") {
        return true;
    }
    // With Wayland chosen, an X11 display does not help: only the Wayland display counts.
    if (platform.substr(0, 7) == "wayland") {
        return !waylandDisplay.empty();
    }
    // xcb, or the default, which the program turns into xcb on a Wayland desktop (XWayland).
    return !display.empty();
}
