// Number fields on any text: a value that converts is formatted so that it converts back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/number_fields.h"
#include "fuzz_check.h"

// Runs one input through conversion, formatting and column cutting. Text that does not convert
// must give the message built from that same text, and the columns are cut either way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view field(reinterpret_cast<const char*>(data), size);
    const Result<std::int32_t> value = StrToInt(field);
    if (value) {
        for (const int width : {0, 3, 4, 8}) {
            const std::string text = FormatInt(*value, width);
            FUZZ_CHECK(text.size() >= static_cast<std::size_t>(width));
            const Result<std::int32_t> back = StrToInt(text);
            FUZZ_CHECK(back && *back == *value);
        }
    } else {
        FUZZ_CHECK(value.error() == NotAnIntegerMessage(field));
    }
    // Starts are -1, 6, 13 and 20, so ranges begin before the text and, on short input, past its
    // end. Both end columns count, hence at most 8 bytes from first to first + 7.
    for (int first = -1; first <= 20; first += 7) {
        const std::string_view columns = Columns(field, first, first + 7);
        FUZZ_CHECK(columns.size() <= 8);
        FUZZ_CHECK(ColumnsFrom(field, first).size() <= field.size());
    }
    return 0;
}
