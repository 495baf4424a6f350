// The history reader on any bytes, and an append to a file holding them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/file_access.h"
#include "fuzz_check.h"
#include "records/history_file.h"

namespace {

const std::string& HistoryPath() {
    static const std::string path = [] {
        const char* shm = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(shm) + "/petariko-fuzz-" + std::to_string(::getpid()) + ".LOG";
    }();
    return path;
}

NoteRecord Kept() {
    NoteRecord record;
    record.lines = {"kept", "メモ"};
    record.left = 10;
    record.top = 20;
    record.width = 200;
    record.height = 80;
    record.color = 8454143;
    record.font.size = 10;
    record.font.name = "System";
    record.flags = 0x10;
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const HistoryContents before = ParseHistory(bytes);

    const std::string& path = HistoryPath();
    ::unlink(path.c_str());
    FUZZ_CHECK(ReplaceFile(path, bytes).ok());
    // Only a file that does not read to its end refuses the record.
    const bool appended = AppendToHistory(path, Kept(), false).ok();
    FUZZ_CHECK(appended == before.error.empty());
    const FileText after = ReadFileText(path);
    FUZZ_CHECK(after.outcome == LoadOutcome::kRead);
    // The append never changes what was there, and a refused one adds nothing.
    FUZZ_CHECK(std::string_view(after.text).substr(0, size) == bytes);
    FUZZ_CHECK(appended || after.text.size() == size);

    // Behind a file that read whole, the new record is the last entry.
    if (appended) {
        const HistoryContents read = ParseHistory(after.text);
        FUZZ_CHECK(read.error.empty());
        FUZZ_CHECK(!read.entries.empty());
        FUZZ_CHECK(read.entries.back() == HistoryEntryOf(Kept()));
    }
    ::unlink(path.c_str());
    return 0;
}
