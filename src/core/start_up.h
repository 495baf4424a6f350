#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the command line asks for before any window exists. The toolkit's own options (-platform,
// -display, -session from a session manager, ...) are left to it; any other option, and any word
// (the program takes no file or other argument), is refused.
enum class CommandLineAction { Run, PrintVersion, PrintHelp, RefuseUnknownOption };
CommandLineAction ParseCommandLine(const std::vector<std::string_view>& arguments);

// The first argument refused: an option the program does not know, or a word; none when all are
// known.
std::optional<std::string_view> UnknownOption(const std::vector<std::string_view>& arguments);
// One line for a refused argument, naming it and pointing at --help.
std::string UnknownOptionLine(std::string_view argument);
inline constexpr int kUnknownOptionStatus = 2;

// The --help text; version is the program's version number.
std::string UsageText(std::string_view version);
std::string VersionLine(std::string_view version);

// The character type to choose before the toolkit starts, or empty to keep the environment's.
// Window names need a UTF-8 character type; a minimal system names none or only "C".
std::string CharacterTypeToChoose(std::string_view lcAll, std::string_view lcCtype,
                                  std::string_view lang);

// The session bus address to set before the toolkit starts, or empty to keep the environment's.
// With no address named and no user bus at the runtime folder's "bus" socket, the toolkit's
// D-Bus library would start a bus of its own (autolaunch) that outlives the program: "disabled:"
// names no bus, so none is started. A bus that exists is used.
std::string SessionBusToChoose(std::string_view busAddress, bool userBusSocketExists);
inline constexpr const char* kNoSessionBus = "disabled:";

// Whether a graphical session can be reached: a display, a Wayland socket, or a platform the user
// chose that needs neither (such as offscreen).
bool HasDesktopSession(std::string_view qpaPlatform, std::string_view display,
                       std::string_view waylandDisplay);

// One line, in Japanese and English, for a start without a graphical session.
inline constexpr const char* kNoDesktopSession =
    "ペタリコ for Windows にはデスクトップ環境 (X11、または XWayland のある Wayland) が必要です"
    " / ペタリコ for Windows needs a graphical desktop session (X11, or Wayland with XWayland)";
