#pragma once

#include <string>
#include <string_view>
#include <vector>

// Stored text lines as a note's editor holds them: joined by LF. The editor counts a last empty
// line only when a line end follows it, so such a line gets one.
std::string EditorTextOf(const std::vector<std::string>& lines);

// The same given piece by piece to append(std::string_view), for a text built in another form
// without a joined copy first.
template <typename Append>
void AppendEditorTextOf(const std::vector<std::string>& lines, Append&& append) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            append(std::string_view("\n"));
        }
        append(std::string_view(lines[i]));
    }
    if (!lines.empty() && lines.back().empty()) {
        append(std::string_view("\n"));
    }
}

// The same for a text whose lines each end in CR LF ("a\r\nb\r\n"), as a history entry holds it.
std::string EditorTextOf(std::string_view storedText);
