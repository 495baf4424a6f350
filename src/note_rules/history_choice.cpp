/*
 * Assembles the attributes that the history dialog previews and restores. Both public AttributesOf
 * overloads go through the file-local one, which copies the look and replaces an unusable size.
 * ApplyGroup then copies single groups from one such set to another, and RestoreResultOf strips
 * what was not chosen. The two picture path functions share OffsetAfterCharacters, so the length
 * test and the quoted text use the same cut.
 */
#include "note_rules/history_choice.h"

#include "note_rules/drag_arithmetic.h"
#include "records/history_file.h"
#include "settings/settings_values.h"

namespace {

// The byte offset after the first count characters of utf8, or its size when it is shorter.
std::size_t OffsetAfterCharacters(std::string_view utf8, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character, so a
        // cut at i never splits one.
        const bool starts = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        // Continuation bytes skip the increment. For "aéb" and a count of 2, the starts are at
        // bytes 0, 1 and 3, and the third start returns 3.
        if (starts && characters++ == count) {
            return i;
        }
    }
    return utf8.size();
}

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
            // The flags hold style bits as well, so they move together with font.style; copying
            // just one could leave the preview with two different styles.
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
    // The preview may carry further flags of the kept note, brought in by kFontStyle; they end
    // here.
    a.flags &= nfStyleMask;
    if (!withPicture) {
        a.picturePath.clear();
    }
    return result;
}

bool IsHistoryPicturePathTooLong(std::string_view path) {
    // A path of exactly kMaxHistoryPicturePath characters gives its full size as offset and still
    // passes, however many bytes it takes.
    return OffsetAfterCharacters(path, kMaxHistoryPicturePath) < path.size();
}

std::string QuotedHistoryPicturePath(std::string_view path) {
    const std::size_t cut = OffsetAfterCharacters(path, kMaxHistoryPicturePath);
    return std::string(path.substr(0, cut)) + (cut < path.size() ? "…" : "");
}
