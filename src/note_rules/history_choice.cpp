#include "note_rules/history_choice.h"

#include "note_rules/drag_arithmetic.h"
#include "records/history_file.h"
#include "settings/settings_values.h"

namespace {

// A size that could not be seen becomes the drag minimum, so the note can be found and grabbed.
int VisibleSize(int size, int minimum) {
    return size < 1 ? minimum : size;
}

NoteAttributes AttributesOf(const NoteLook& look, std::uint32_t flags) {
    NoteAttributes attributes{look, flags};
    attributes.width = VisibleSize(look.width, kMinDragWidth);
    attributes.height = VisibleSize(look.height, kMinDragHeight);
    return attributes;
}

}  // namespace

NoteAttributes AttributesOf(const HistoryEntry& entry) {
    return AttributesOf(entry, entry.flags);
}

NoteAttributes AttributesOf(const NewNoteDefaults& defaults) {
    return AttributesOf(defaults, StyleFlagsOf(defaults.font.style));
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
            preview.font.name = source.font.name;
            break;
        case AttributeGroup::kFontStyle:
            preview.font.style = source.font.style;
            preview.font.color = source.font.color;
            preview.font.size = source.font.size;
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
