// The data file reader on any bytes, and what it read written and read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "records/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DataFileContents read = ParseDataFile(bytes);
    FUZZ_CHECK(read.outcome == LoadOutcome::kRead);

    // Whatever was read is written so that it reads back whole and without error, and writing
    // that again gives the same bytes.
    const std::string written = DataFileText(read.records);
    const DataFileContents again = ParseDataFile(written);
    FUZZ_CHECK(again.error.empty());
    FUZZ_CHECK(again.records.size() == read.records.size());
    FUZZ_CHECK(DataFileText(again.records) == written);
    return 0;
}
