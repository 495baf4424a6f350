// The data file reader and the line decoder on inputs whose lines reach megabytes: a small input
// describes them, so that mutations reach long lines without megabytes of input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_encoding.h"
#include "fuzz_check.h"
#include "records/data_file.h"

namespace {

// The input with each "\x01 b n" replaced by (n + 1) * 4096 copies of the byte b: up to 1 MiB
// of one byte from three bytes of input.
std::string Expanded(std::string_view input) {
    std::string out;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '\x01' && i + 2 < input.size()) {
            const auto times =
                (static_cast<std::size_t>(static_cast<unsigned char>(input[i + 2])) + 1) * 4096;
            out.append(times, input[i + 1]);
            i += 2;
        } else {
            out += input[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = Expanded({reinterpret_cast<const char*>(data), size});

    const DataFileContents read = ParseDataFile(bytes);
    FUZZ_CHECK(read.outcome == LoadOutcome::kRead);
    const std::string written = DataFileText(read.records);
    const DataFileContents again = ParseDataFile(written);
    FUZZ_CHECK(again.error.empty());
    FUZZ_CHECK(again.records.size() == read.records.size());
    FUZZ_CHECK(DataFileText(again.records) == written);
    // Cutting long lines to stored lines adds a line end per 255 bytes, nothing more.
    std::size_t textBytes = 0;
    for (const NoteRecord& record : read.records) {
        for (const std::string& line : record.lines) {
            textBytes += line.size() + 2;
        }
    }
    FUZZ_CHECK(written.size() <= 2 * textBytes + 200 * (read.records.size() + 1));

    const std::string decoded = DecodeLine(bytes);
    FUZZ_CHECK(IsValidUtf8(decoded));
    std::string joined;
    for (const std::string& piece : SplitAtByteLimit(decoded, 255)) {
        FUZZ_CHECK(piece.size() <= 255);
        joined += piece;
    }
    FUZZ_CHECK(joined == decoded);
    return 0;
}
