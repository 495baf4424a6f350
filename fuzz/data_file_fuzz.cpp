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
    // A trailer that fits names every record once.
    FUZZ_CHECK(read.trailer != TrailerState::kFits ||
               read.identities.notes.size() == read.records.size());
    FUZZ_CHECK(read.trailer == TrailerState::kFits ||
               (read.identities.notes.empty() && read.changedOutside.empty()));

    // Whatever was read is written so that it reads back whole and without error, and writing
    // that again gives the same bytes.
    const std::string written = DataFileText(read.records);
    const DataFileContents again = ParseDataFile(written);
    FUZZ_CHECK(again.error.empty());
    FUZZ_CHECK(again.trailer == TrailerState::kNone);
    FUZZ_CHECK(again.records.size() == read.records.size());
    FUZZ_CHECK(DataFileText(again.records) == written);

    // The identities read are written with the records and read back as they were, every
    // record named by its hash.
    if (read.trailer == TrailerState::kFits) {
        const std::string withTrailer = DataFileText(read.records, read.identities);
        const DataFileContents back = ParseDataFile(withTrailer);
        FUZZ_CHECK(back.error.empty());
        FUZZ_CHECK(back.trailer == TrailerState::kFits);
        FUZZ_CHECK(back.identities == read.identities);
        FUZZ_CHECK(back.changedOutside.empty());
    }
    return 0;
}
