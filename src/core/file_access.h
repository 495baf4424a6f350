#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

// Owns an open file descriptor and closes it on every path out of a function.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, so that a failing close is seen: false with errno set.
    bool Close();

  private:
    int fd_;
};

// What loading a file gave: a missing file is a first start, one that exists but cannot be read
// must never be replaced.
enum class LoadOutcome { kMissing, kCannotOpen, kRead };

// A whole file's bytes, telling a missing file apart from one that cannot be read.
struct FileText {
    LoadOutcome outcome = LoadOutcome::kMissing;
    std::string text;   // kRead: the file's bytes
    std::string error;  // kCannotOpen: the path and the reason; kMissing: a dangling link's
    bool cut = false;   // kRead: only the file's first bytes, the file being larger (ReadFileStart)
};

// The largest file the program reads: the data, history and settings files and pictures. A
// larger one is refused as too large rather than read until memory runs out.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

// Opens without waiting (a fifo or a device never blocks the program) and reads only regular
// files of at most maxBytes; anything else cannot be opened, with the reason in error.
FileText ReadFileText(const std::string& path, std::size_t maxBytes = kMaxFileBytes);
// The same, except that a larger regular file gives its first maxBytes, with cut set.
FileText ReadFileStart(const std::string& path, std::size_t maxBytes = kMaxFileBytes);

// Paths in messages are cut to this many bytes with "…": a damaged file can name megabytes.
inline constexpr std::size_t kQuotedPathBytes = 1024;

// "<path> を読み込めません (<reason>)" and "<path> に書き込めません (<reason>)", reason from errno.
std::string CannotReadMessage(const std::string& path, int errorNumber);
std::string CannotReadMessage(const std::string& path, std::string_view reason);
std::string CannotWriteMessage(const std::string& path, int errorNumber);
std::string CannotWriteMessage(const std::string& path, std::string_view reason);
// "<path>をオープンできませんでした": a file the user named that cannot be used.
std::string CannotOpenMessage(const std::string& path);

// Replaces the file at path by content so that a complete file exists at every moment: a
// temporary file in the same folder (private, or with the old file's permissions) is written,
// flushed to disk and renamed over path. beforeRename runs after the flush; when it fails, or
// anything else does, the temporary file is removed and the old file is left as it was.
// A symbolic link at path is followed, so the file it names is the one replaced. Anything but a
// regular file at path (a fifo, a device, a folder), or a file the user may not write, is
// refused and left alone.
Status ReplaceFile(const std::string& path, std::string_view content,
                   const std::function<Status()>& beforeRename = {});
// The same with the content in consecutive pieces, written one after another: a large text
// need not be put together first.
Status ReplaceFileWithPieces(const std::string& path, const std::vector<std::string_view>& parts,
                             const std::function<Status()>& beforeRename = {});

// Links the file from (a link's target) to the new name to, which must not exist yet.
Status LinkFile(const std::string& from, const std::string& to);

// Removes what interrupted replacements of path left behind: the program's own temporary files
// beside it. Only while no other copy of the program can be replacing path.
void RemoveStaleTemporaries(const std::string& path);

// Copies from, which must be a regular file, to a new file to, which must not exist yet; it
// takes from's permissions.
Status CopyToNewFile(const std::string& from, const std::string& to,
                     std::optional<unsigned> mode = std::nullopt);

// Why a path that is there is not read or replaced.
inline constexpr const char* kNotARegularFile = "通常のファイルではありません";
inline constexpr const char* kForeignLink =
    "ほかのユーザーが書き込めるフォルダーにある、ほかのユーザーのリンクです";
// The error number that stands for a refused link of another user.
inline constexpr int kForeignLinkError = ENOLINK;

// A link that another user owns in a folder that others may write: it may have been planted
// there to make the program read or replace a file of the user's, so it is not followed (the
// rule the kernel's protected links apply in sticky folders).
bool IsForeignLinkInSharedFolder(const std::string& path);
// Whether users other than the owner may write the folder that holds path.
bool FolderOthersMayWrite(const std::string& path);
std::string TooLargeReason(std::size_t maxBytes);

// Whether path names a regular file, a link followed: a fifo, a device or a folder is none.
bool IsRegularFile(const std::string& path);

// What tells one version of a regular file from another: a replacement gives a new inode, an
// edit in place a new size or times.
struct FileStamp {
    long long device = 0;
    long long inode = 0;
    long long size = 0;
    long long modifiedSeconds = 0;
    long long modifiedNanoseconds = 0;
    long long changedSeconds = 0;
    long long changedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};
// nullopt when path names no regular file.
std::optional<FileStamp> StampOf(const std::string& path);

// The file a symbolic link at path names, also when it is not there (a dangling link); path
// itself when it is no link.
std::string ResolvedPath(const std::string& path);
// A symbolic link whose file is not there.
bool IsDanglingLink(const std::string& path);

// Opens path without following a fifo's wait, and keeps it only when it is a regular file: -1
// with errno set otherwise (EINVAL for a file that is not regular).
int OpenRegularFile(const std::string& path, int flags);

// Writes all of data to fd; errno tells why it did not.
bool WriteAll(int fd, std::string_view data);
// One write of data, through the seam below: the count written (short when the disk or the
// file size limit is reached), or -1 with errno set.
long WriteOnce(int fd, std::string_view data);
// fsync through the seam below.
int SyncFile(int fd);

// Ends the process by the default action of signalNumber, now or, while the safe replacement
// holds a temporary file, as soon as that file is renamed or removed: no end leaves one behind.
// Async-signal-safe, for an exit signal's handler.
void EndProcessBySignal(int signalNumber);

// The system calls of the safe replacement, the backup link and the history append that tests
// can make fail: a hook that returns an errno fails that call with it, 0 lets it run. An empty
// hook (the default) lets every call run.
enum class SystemCall { kWrite, kFsync, kLink, kRename };
void SetFaultHookForTests(std::function<int(SystemCall)> hook);
