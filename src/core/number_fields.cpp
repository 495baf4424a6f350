/*
 * Turns text fields into integers and back, and cuts fixed columns out of lines. A typical path
 * takes a slice from Columns or ColumnsFrom and hands it to StrToInt, which returns either the
 * number or an error quoting the field. The slices are views, so the line must outlive them.
 * ParseDecimal is the strict counterpart and reports failure as nullopt, without a message.
 */
#include "core/number_fields.h"

#include "core/text_encoding.h"

#include <limits>

std::string NotAnIntegerMessage(std::string_view field) {
    // A damaged file can hold a line of megabytes; the box shows a readable start of it.
    return "'" + QuotedInMessage(field, kQuotedFieldBytes) + "' は整数ではありません";
}

// The prefix is read in a fixed order, so "+$1F" gives 31 while "$-1" fails, as does "12 " with
// its trailing blank.
Result<std::int32_t> StrToInt(std::string_view field) {
    const auto fail = [&] { return Error{NotAnIntegerMessage(field)}; };
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < field.size() && field[i] == '$') {
        base = 16;
        ++i;
    }
    // Blanks, a sign or "$" with no digit after them fail here instead of reading as 0.
    if (i == field.size()) {
        return fail();
    }
    std::int64_t value = 0;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return fail();
        }
        value = value * base + digit;
        // Hexadecimal spans the full 32-bit pattern ("$FFFFFFFF" is -1); decimal must fit int32.
        const std::int64_t limit =
            base == 16
                ? std::int64_t{0xFFFFFFFF}
                : std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
        // Checked after each digit, so the next multiplication starts from at most 0xFFFFFFFF and
        // cannot overflow 64 bits.
        if (value > limit) {
            return fail();
        }
    }
    if (base == 16) {
        auto bits = static_cast<std::uint32_t>(value);
        // Negated as unsigned bits, which wraps without overflow: "-$1" becomes 0xFFFFFFFF, that
        // is -1.
        if (negative) {
            bits = ~bits + 1;
        }
        return static_cast<std::int32_t>(bits);
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string FormatInt(std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    }
    return digits;
}

std::string_view Columns(std::string_view line, int first, int last) {
    // substr throws for a start past the end, so that is ruled out first; it cuts an excessive
    // length itself: columns 4 to 9 of "abcde" give "de".
    if (first < 1 || last < first || static_cast<std::size_t>(first) > line.size()) {
        return {};
    }
    const auto start = static_cast<std::size_t>(first - 1);
    return line.substr(start, static_cast<std::size_t>(last - first + 1));
}

std::string_view ColumnsFrom(std::string_view line, int first) {
    if (first < 1 || static_cast<std::size_t>(first) > line.size()) {
        return {};
    }
    return line.substr(static_cast<std::size_t>(first - 1));
}

std::optional<std::uint64_t> ParseDecimal(std::string_view text) {
    // Nineteen digits stay below 10^19, which fits in 64 unsigned bits, so the loop needs no
    // overflow check.
    if (text.empty() || text.size() > 19 || (text.size() > 1 && text.front() == '0')) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}
