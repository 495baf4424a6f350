/*
 * Sorts a drop by file count first, then by the one file's extension, which selects both the
 * option that must be set and the lock option that can refuse it.
 */
#include "note_rules/drop_choice.h"

#include "core/file_names.h"

DropAction ChooseDrop(std::span<const std::string> paths, OptionFlags options, NoteFlags flags) {
    if (paths.size() > 1) {
        // Told only when a drop of one file would have done something.
        return (options & (ofDropTextFile | ofDropImageFile)) != 0 ? DropAction::kTooMany
                                                                   : DropAction::kNothing;
    }
    if (paths.empty()) {
        return DropAction::kNothing;
    }
    const bool locked = (flags & nfLocked) != 0;
    const bool picture = SameTextAscii(ExtractFileExt(paths.front()), ".bmp");
    const OptionFlags dropOption = picture ? ofDropImageFile : ofDropTextFile;
    const OptionFlags lockOption = picture ? ofImageLock : ofEditLock;
    // nfLocked alone refuses nothing: a locked note still takes notes.txt while ofDropTextFile is
    // set and ofEditLock is clear.
    if ((options & dropOption) == 0 || (locked && (options & lockOption) != 0)) {
        return DropAction::kNothing;
    }
    return picture ? DropAction::kPicture : DropAction::kText;
}
