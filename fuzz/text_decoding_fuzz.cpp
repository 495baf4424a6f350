// Decoding lines of any bytes and splitting them at byte limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_encoding.h"
#include "fuzz_check.h"

// Decodes one input, then splits and cuts the result at a limit taken from the input itself. Valid
// UTF-8 must pass through unchanged, the pieces must join back to the decoded text, and a cut must
// be a prefix of it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string decoded = DecodeLine(bytes);
    FUZZ_CHECK(IsValidUtf8(decoded));
    if (IsValidUtf8(bytes)) {
        FUZZ_CHECK(decoded == bytes);
    }
    // Decoding is settled after once.
    FUZZ_CHECK(DecodeLine(decoded) == decoded);

    // Gives 1 to 255: byte 0 gives 1, 254 gives 255, and 255 wraps to 1. Empty input has no
    // data[0] to read.
    const std::size_t limit = size == 0 ? 1 : 1 + data[0] % 255;
    const std::vector<std::string> pieces = SplitAtByteLimit(decoded, limit);
    FUZZ_CHECK(!pieces.empty());
    std::string joined;
    for (const std::string& piece : pieces) {
        // A UTF-8 character takes up to four bytes, so below 4 a piece may exceed the limit rather
        // than break a character.
        FUZZ_CHECK(piece.size() <= limit || limit < 4);
        FUZZ_CHECK(IsValidUtf8(piece));
        joined += piece;
    }
    FUZZ_CHECK(joined == decoded);
    const std::string_view cut = CutAtByteLimit(decoded, limit);
    FUZZ_CHECK(cut.size() <= limit);
    FUZZ_CHECK(decoded.starts_with(cut));
    return 0;
}
