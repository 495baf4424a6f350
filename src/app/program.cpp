#include "app/program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_client.h"
#include "app/command_server.h"
#include "app/exit_signals.h"
#include "app/info_window.h"
#include "app/note_tray.h"
#include "app/title_artwork.h"
#include "core/captions.h"
#include "core/command_line.h"
#include "core/environment.h"
#include "core/file_access.h"
#include "core/file_names.h"
#include "core/program_paths.h"
#include "core/single_instance.h"
#include "core/start_up.h"
#include "dialogs/help_window.h"
#include "platform/application.h"
#include "platform/caret_rest.h"
#include "platform/dialogs.h"
#include "platform/font_substitutes.h"
#include "platform/std_strings.h"
#include "platform/task_bar.h"
#include "settings/option_flags.h"

namespace {

const char* const kSecondInstance = "ペタリコは２つ以上起動できません";

std::string ExecutablePath(const char* argv0) {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        return std::string(path, static_cast<std::size_t>(length));
    }
    char* resolved = ::realpath(argv0, nullptr);
    if (resolved == nullptr) {
        return argv0;
    }
    std::string result = resolved;
    std::free(resolved);
    return result;
}

bool IsWritableFolder(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

struct FilesBase {
    std::string base;
    std::string settingsFile;
    // Where an older version kept the settings file of this copy (the data folder), when that is
    // not where it goes now; empty otherwise.
    std::string oldSettingsFile;
    // Set when the program's folder holds notes or settings that this run does not use.
    std::string movedNotice;
};

FilesBase SetUpFilesBase(const char* argv0) {
    const HomeEnvironment env{ExecutablePath(argv0), Environment("XDG_DATA_HOME"),
                              Environment("HOME"),   IsWritableFolder,
                              IsRegularFile,         Environment("XDG_CONFIG_HOME")};
    FilesBase files{ProgramFilesBase(env), SettingsFileFor(env), "",
                    MovedFilesNotice(env, IsRegularFile)};
    if (files.base != env.executablePath) {
        for (const std::string& folder : {UserDataFolder(env), UserConfigFolder(env)}) {
            if (const Status made = MakePrivateFolder(folder); !made) {
                std::fprintf(stderr, "%s\n", made.error().c_str());
            }
        }
        files.oldSettingsFile = SettingsFileBeside(files.base);
    }
    SetProgramFilesBase(files.base);
    SetProgramSettingsFile(files.settingsFile);
    SetProgramExecutable(env.executablePath);
    return files;
}

// Older versions kept the settings of a copy in the user's data folder beside the notes; they
// move once to the config folder. While they cannot, this run keeps using the old file.
void MoveOldSettingsFile(const FilesBase& files, Application& application, const QString& caption) {
    if (files.oldSettingsFile.empty()) {
        return;
    }
    const SettingsMove move = MoveSettingsFile(files.oldSettingsFile, files.settingsFile);
    if (move.kind == SettingsMove::Kind::kNothing) {
        return;
    }
    std::fprintf(stderr, "%s\n", move.message.c_str());
    if (move.kind == SettingsMove::Kind::kFailed) {
        SetProgramSettingsFile(files.oldSettingsFile);
    }
    if (move.kind != SettingsMove::Kind::kBothKept) {
        application.MessageBox(
            FromStd(move.message), caption,
            move.kind == SettingsMove::Kind::kMoved ? MB_ICONINFORMATION : MB_ICONWARNING);
    }
}

// Notes must come back where they were, which Wayland does not let a program decide: ask for the
// X11 back end, unless the user has chosen a platform.
void PreferX11OnWayland() {
    if (!Environment("QT_QPA_PLATFORM").empty()) {
        return;
    }
    if (Environment("XDG_SESSION_TYPE") == "wayland" || !Environment("WAYLAND_DISPLAY").empty()) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
}

// Window names reach older X tools in the locale's character set, which must be UTF-8.
void ChooseUtf8CharacterType() {
    const std::string chosen =
        CharacterTypeToChoose(Environment("LC_ALL"), Environment("LC_CTYPE"), Environment("LANG"));
    if (!chosen.empty()) {
        ::setenv(Environment("LC_ALL").empty() ? "LC_CTYPE" : "LC_ALL", chosen.c_str(), 1);
    }
}

// Where the desktop has no session bus the program starts none; one that exists stays in use.
void StartNoSessionBus() {
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    struct stat bus {};
    const bool listening =
        !runtime.empty() && ::stat((runtime + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode);
    const std::string chosen =
        SessionBusToChoose(Environment("DBUS_SESSION_BUS_ADDRESS"), listening);
    if (!chosen.empty()) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", chosen.c_str(), 1);
    }
}

bool DesktopSessionReachable() {
    return HasDesktopSession(Environment("QT_QPA_PLATFORM"), Environment("DISPLAY"),
                             Environment("WAYLAND_DISPLAY"));
}

// A display that is named but does not answer makes the toolkit give up; say why in our words.
QtMessageHandler toolkitMessages = nullptr;
void ReportMissingSession(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr, "%s\n", kNoDesktopSession);
        std::_Exit(1);
    }
    if (toolkitMessages != nullptr) {
        toolkitMessages(type, context, message);
    }
}

// Every window on all workspaces or not, at start and after the settings dialog.
void FollowWorkspacesSetting(ProgramSettings& settings) {
    const auto apply = [&settings] {
        SetOnAllWorkspaces((settings.Flags() & afAllWorkspaces) != 0);
    };
    apply();
    QObject::connect(&settings, &ProgramSettings::changed, &settings, apply);
}

}  // namespace

int RunProgram(int argc, char** argv, const std::function<void()>& started) {
    const std::vector<std::string_view> arguments(argv, argv + argc);
    const RemoteParse remote = ParseRemoteCommand(arguments);
    if (!remote.error.empty()) {
        std::fprintf(stderr, "%s\n", remote.error.c_str());
        return kUnknownOptionStatus;
    }
    switch (remote.request ? CommandLineAction::Run : ParseCommandLine(arguments)) {
        case CommandLineAction::RefuseUnknownOption:
            std::fputs(UnknownOptionLine(*UnknownOption(arguments)).c_str(), stderr);
            return kUnknownOptionStatus;
        case CommandLineAction::PrintVersion:
            std::fputs(VersionLine(PETARIKO_VERSION).c_str(), stdout);
            return 0;
        case CommandLineAction::PrintHelp:
            std::fputs(UsageText(PETARIKO_VERSION).c_str(), stdout);
            return 0;
        case CommandLineAction::Run:
            break;
    }
    ChooseUtf8CharacterType();
    PreferX11OnWayland();
    StartNoSessionBus();
    if (!DesktopSessionReachable()) {
        std::fprintf(stderr, "%s\n", kNoDesktopSession);
        return 1;
    }
    const FilesBase files = SetUpFilesBase(argv[0]);
    const std::string& base = files.base;
    std::optional<RemoteRequest> pending = remote.request;
    if (pending) {
        if (const std::optional<int> status =
                HandOverCommandLine(*pending, ExtractFilePath(base), argv[0])) {
            return *status;
        }
    }

    toolkitMessages = qInstallMessageHandler(ReportMissingSession);
    QApplication qapp(argc, argv);
    qInstallMessageHandler(toolkitMessages);
    // Notes are tool windows, and the program ends only through the title window's close.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStringLiteral("Fusion"));
    InstallFontSubstitutes();
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("petariko"));
    const CaretRest caretRest;

    Application application;
    const QString caption = QString::fromUtf8(captions::kApplication);

    std::optional<SingleInstanceGuard> guard =
        SingleInstanceGuard::Acquire(ExtractFilePath(base), "");
    if (!guard && pending) {
        // A copy starting at the same moment answers once it is up.
        return WaitForStartingCopy(*pending, ExtractFilePath(base), argv[0], kSecondInstance);
    }
    if (!guard) {
        std::fprintf(stderr, "%s\n", kSecondInstance);
        application.MessageBox(QString::fromUtf8(kSecondInstance), caption, MB_ICONERROR);
        return 1;
    }
    if (!guard->held()) {
        std::fprintf(stderr, "%s\n", guard->error().c_str());
    }
    if (!guard->notice().empty()) {
        std::fprintf(stderr, "%s\n", guard->notice().c_str());
        application.MessageBox(FromStd(guard->notice()), caption, MB_ICONWARNING);
    }

    application.SetTitle(caption);
    MoveOldSettingsFile(files, application, caption);
    if (!files.movedNotice.empty()) {
        std::fprintf(stderr, "%s\n", files.movedNotice.c_str());
        application.MessageBox(FromStd(files.movedNotice), caption, MB_ICONWARNING);
    }
    // Made before the title window and ended after it, so that a signal while its store ends
    // still finishes the file being replaced.
    ExitSignals exitSignals([] {
        if (frmInfo != nullptr) {
            frmInfo->close();
        }
    });
    if (!exitSignals.installed()) {
        std::fprintf(stderr, "%s\n", exitSignals.error().toLocal8Bit().constData());
    }
    const std::unique_ptr<TfrmInfo> info = std::make_unique<TfrmInfo>();
    HelpWindow::Attach(info->Settings());
    FollowWorkspacesSetting(info->Settings());
    NoteTray tray(info->Settings());
    CommandServer commands(guard->held() ? CommandSocketPath(guard->lockPath()) : "");
    info->ShowAtStart();
    if (pending) {
        CommandServer::RunOnceLoaded(*info, *pending);
    }
    if (started) {
        started();
    }
    return qapp.exec();
}
