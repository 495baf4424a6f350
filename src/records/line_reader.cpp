/*
 * Cuts lines off the front of a shrinking view, so a raw line is a slice of the caller's text, not
 * a copy.
 */
#include "records/line_reader.h"

std::string_view LineReader::ReadRawLine() {
    ++linesRead_;
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}
