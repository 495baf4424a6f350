#pragma once

#include <string>
#include <string_view>
#include <vector>

// Stored text lines as a note's editor holds them: joined by LF. The editor counts a last empty
// line only when a line end follows it, so such a line gets one.
std::string EditorTextOf(const std::vector<std::string>& lines);

// The same for a text whose lines each end in CR LF ("a\r\nb\r\n"), as a history entry holds it.
std::string EditorTextOf(std::string_view storedText);
