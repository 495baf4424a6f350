#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/color_value.h"
#include "records/note_flags.h"
#include "records/note_look.h"
#include "settings/settings_values.h"

struct HistoryEntry;

// What the history dialog assembles, group by group, from a kept note or the new-note defaults:
// a look and the flags that go with it.
struct NoteAttributes : NoteLook {
    std::uint32_t flags = 0;

    friend bool operator==(const NoteAttributes&, const NoteAttributes&) = default;
};

// A width or height below 1 becomes the drag minimum.
NoteAttributes AttributesOf(const HistoryEntry& entry);
// The defaults' flags are exactly the style bits of their font style.
NoteAttributes AttributesOf(const NewNoteDefaults& defaults);

// The attribute groups that the option boxes choose between entry and defaults.
enum class AttributeGroup { kSize, kColor, kFontName, kFontStyle, kPicture };

// Copies one group from source: kFontStyle carries the style, font colour, size and the flags.
void ApplyGroup(NoteAttributes& preview, AttributeGroup group, const NoteAttributes& source);

// What the dialog hands to the restore command.
struct RestoreResult {
    int index = -1;  // -1: cancelled
    NoteAttributes attributes;
    std::string text;  // as the editor holds it, lines joined by LF

    friend bool operator==(const RestoreResult&, const RestoreResult&) = default;
};

// The result of OK on the preview: only the four style bits of the flags, the picture only with
// withPicture, the text only with withText.
RestoreResult RestoreResultOf(int index, const NoteAttributes& preview, bool withPicture,
                              bool withText, std::string text);

// The longest picture path, in characters, that the history dialog looks up; a longer one is
// reported as not opened, quoted up to this length.
inline constexpr std::size_t kMaxHistoryPicturePath = 247;
bool IsHistoryPicturePathTooLong(std::string_view path);
// The path as the dialog's message quotes it: cut after the bound with "…".
std::string QuotedHistoryPicturePath(std::string_view path);
