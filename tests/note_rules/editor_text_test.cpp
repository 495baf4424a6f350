/*
 * Checks that EditorTextOf joins lines with "\n" and drops the final break, unless the last line
 * is empty.
 */
#include "note_rules/editor_text.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorText, StoredLinesComeBackWholeWithALastEmptyLine) {
    const struct {
        std::vector<std::string> lines;
        const char* stored;
        const char* editor;
    } cases[] = {
        {{}, "", ""},
        {{""}, "\r\n", "\n"},
        {{"one"}, "one\r\n", "one"},
        {{"one", "two"}, "one\r\ntwo\r\n", "one\ntwo"},
        {{"abc", ""}, "abc\r\n\r\n", "abc\n\n"},
        {{"", "one", ""}, "\r\none\r\n\r\n", "\none\n\n"},
        {{"a\rb"}, "a\rb\r\n", "a\rb"},
    };
    // Both overloads must agree: "abc\r\n\r\n" is the lines "abc" and "", giving "abc\n\n". A lone
    // "\r" stays inside its line.
    for (const auto& c : cases) {
        EXPECT_EQ(EditorTextOf(c.lines), c.editor) << c.stored;
        EXPECT_EQ(EditorTextOf(std::string_view(c.stored)), c.editor) << c.stored;
    }
}

}  // namespace
