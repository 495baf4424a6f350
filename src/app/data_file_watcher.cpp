#include "app/data_file_watcher.h"

#include <sys/vfs.h>

#include <QStringList>

#include "core/file_names.h"
#include "platform/std_strings.h"

namespace {

// File systems whose changes made on another machine inotify never hears of.
bool IsNetworkFileSystem(const std::string& folder) {
    struct statfs fs {};
    if (::statfs(folder.empty() ? "." : folder.c_str(), &fs) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x6969UL:      // NFS
        case 0x517BUL:      // SMB
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
        case 0x65735546UL:  // FUSE (sshfs and the like)
        case 0x01021997UL:  // 9P
        case 0x00C36400UL:  // Ceph
        case 0x5346414FUL:  // AFS
        case 0x73757245UL:  // Coda
            return true;
        default:
            return false;
    }
}

}  // namespace

DataFileWatcher::DataFileWatcher(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    poll_.setInterval(kNetworkPollMs);
    connect(&settle_, &QTimer::timeout, this, [this] {
        Arm();
        emit mayHaveChanged();
    });
    connect(&poll_, &QTimer::timeout, this, &DataFileWatcher::mayHaveChanged);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DataFileWatcher::Reported);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DataFileWatcher::Reported);
}

void DataFileWatcher::Watch(const std::string& path) {
    if (path == path_) {
        return;
    }
    if (const QStringList watched = watcher_.files() + watcher_.directories(); !watched.isEmpty()) {
        watcher_.removePaths(watched);
    }
    path_ = path;
    std::string folder = ExtractFilePath(path);
    if (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    watcher_.addPath(FromStd(folder.empty() ? "." : folder));
    Arm();
    if (IsNetworkFileSystem(folder)) {
        poll_.start();
    } else {
        poll_.stop();
    }
}

void DataFileWatcher::Reported() {
    if (!settle_.isActive()) {
        settle_.start();
    }
}

void DataFileWatcher::Arm() {
    // A file replaced by a rename is no longer watched; the new one is, once it is there.
    const QString file = FromStd(path_);
    if (!path_.empty() && !watcher_.files().contains(file)) {
        watcher_.addPath(file);
    }
}
