#include "note_rules/editor_text.h"

std::string EditorTextOf(const std::vector<std::string>& lines) {
    std::string text;
    AppendEditorTextOf(lines, [&text](std::string_view part) { text += part; });
    return text;
}

// Splits at each CR LF and keeps empty lines: "a\r\n\r\n" becomes "a" and "", which join to
// "a\n\n". A last line without CR LF is still taken whole.
std::string EditorTextOf(std::string_view storedText) {
    std::vector<std::string> lines;
    while (!storedText.empty()) {
        const std::size_t end = storedText.find("\r\n");
        lines.emplace_back(storedText.substr(0, end));
        storedText.remove_prefix(end == std::string_view::npos ? storedText.size() : end + 2);
    }
    return EditorTextOf(lines);
}
