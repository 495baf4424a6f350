/*
 * Writes the notes' text under a time-stamped name, trying the folders in order until one takes
 * it. A folder that cannot be made or written passes the turn to the next.
 */
#include "app/rescue_file.h"

#include <ctime>
#include <vector>

#include "core/environment.h"
#include "records/data_file.h"

namespace {

// Absolute folders only, as the base directory rules ask.
std::vector<std::string> RescueFolders() {
    std::vector<std::string> folders;
    const auto add = [&](const std::string& base) {
        if (!base.empty() && base.front() == '/') {
            folders.push_back(base + "/petariko");
        }
    };
    const std::string cache = Environment("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME such as "cache" counts as unset and gives way to .cache in the
    // home folder; add still drops the result if it is not absolute.
    add(cache.empty() || cache.front() != '/' ? HomeFolder() + "/.cache" : cache);
    add(Environment("XDG_RUNTIME_DIR"));
    return folders;
}

std::string RescueName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = "";
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("petariko-rescue-") + stamp + ".dat";
}

}  // namespace

std::string WriteRescueFile(const DataText& dataFileText) {
    const std::string name = RescueName();
    for (const std::string& folder : RescueFolders()) {
        const std::string path = folder + "/" + name;
        if (MakePrivateFolder(folder) && SaveDataFileText(path, dataFileText, false)) {
            return path;
        }
    }
    return {};
}
