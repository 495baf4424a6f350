#pragma once

#include <functional>
#include <string>
#include <string_view>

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
    std::string error;  // kCannotOpen: the path and the system's reason
};

FileText ReadFileText(const std::string& path);

// "<path> を読み込めません (<reason>)" and "<path> に書き込めません (<reason>)", reason from errno.
std::string CannotReadMessage(const std::string& path, int errorNumber);
std::string CannotWriteMessage(const std::string& path, int errorNumber);
std::string CannotWriteMessage(const std::string& path, std::string_view reason);
// "<path>をオープンできませんでした": a file the user named that cannot be used.
std::string CannotOpenMessage(const std::string& path);

// Replaces the file at path by content so that a complete file exists at every moment: a
// temporary file in the same folder (private, or with the old file's permissions) is written,
// flushed to disk and renamed over path. beforeRename runs after the flush; when it fails, or
// anything else does, the temporary file is removed and the old file is left as it was.
// A symbolic link at path is followed, so the file it names is the one replaced.
Status ReplaceFile(const std::string& path, std::string_view content,
                   const std::function<Status()>& beforeRename = {});

// Copies from to a new file to, which must not exist yet; it takes from's permissions.
Status CopyToNewFile(const std::string& from, const std::string& to);

// Writes all of data to fd; errno tells why it did not.
bool WriteAll(int fd, std::string_view data);
