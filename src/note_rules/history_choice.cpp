#include "note_rules/history_choice.h"

#include "note_rules/drag_arithmetic.h"
#include "records/history_file.h"
#include "settings/settings_values.h"

namespace {

// A size that could not be seen becomes the drag minimum, so the note can be found and grabbed.
int VisibleSize(int size, int minimum) {
    return size < 1 ? minimum : size;
}

}  // namespace

NoteAttributes AttributesOf(const HistoryEntry& entry) {
    return {VisibleSize(entry.width, kMinDragWidth),
            VisibleSize(entry.height, kMinDragHeight),
            entry.color,
            entry.fontName,
            entry.fontColor,
            entry.fontSize,
            entry.fontStyle,
            entry.flags,
            entry.picturePath};
}

NoteAttributes AttributesOf(const NewNoteDefaults& defaults) {
    return {VisibleSize(defaults.width, kMinDragWidth),
            VisibleSize(defaults.height, kMinDragHeight),
            defaults.color,
            defaults.fontName,
            defaults.fontColor,
            defaults.fontSize,
            defaults.fontStyle,
            defaults.styleFlags(),
            defaults.imagePath};
}

void ApplyGroup(NoteAttributes& preview, AttributeGroup group, const NoteAttributes& source) {
    switch (group) {
        case AttributeGroup::kSize:
            preview.width = source.width;
            preview.height = source.height;
            break;
        case AttributeGroup::kColor:
            preview.color = source.color;
            break;
        case AttributeGroup::kFontName:
            preview.fontName = source.fontName;
            break;
        case AttributeGroup::kFontStyle:
            preview.fontStyle = source.fontStyle;
            preview.fontColor = source.fontColor;
            preview.fontSize = source.fontSize;
            preview.flags = source.flags;
            break;
        case AttributeGroup::kPicture:
            preview.picturePath = source.picturePath;
            break;
    }
}

RestoreResult RestoreResultOf(int index, const NoteAttributes& preview, bool withPicture,
                              bool withText, std::string text) {
    RestoreResult result{index, preview, withText ? std::move(text) : std::string()};
    NoteAttributes& a = result.attributes;
    a.flags &= nfStyleMask;
    if (!withPicture) {
        a.picturePath.clear();
    }
    return result;
}

std::string EditorTextOf(std::string_view storedText) {
    std::string text;
    text.reserve(storedText.size());
    for (std::size_t i = 0; i < storedText.size(); ++i) {
        if (storedText[i] == '\r' && i + 1 < storedText.size() && storedText[i + 1] == '\n') {
            continue;
        }
        text += storedText[i];
    }
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}
