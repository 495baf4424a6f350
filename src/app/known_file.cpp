/*
 * Remembers a version of the data file by path, size and hash, and tells from these whether the
 * file may be replaced without losing someone else's changes.
 */
#include "app/known_file.h"

KnownFile KnownFile::Of(const std::string& path,
                        const std::optional<std::vector<std::string_view>>& pieces,
                        std::optional<FileStamp> stamp) {
    KnownFile known{path, pieces.has_value(), 0, 0, stamp};
    if (pieces) {
        BytesHash bytes;
        for (const std::string_view piece : *pieces) {
            // Holds hashes the text in one go, so the hash must not depend on where the pieces are
            // split.
            bytes.Add(piece);
            known.size += piece.size();
        }
        known.hash = bytes.Value();
    }
    return known;
}

bool KnownFile::Holds(const std::string& at, std::string_view bytes) const {
    if (at != path || !exists || bytes.size() != size) {
        return false;
    }
    BytesHash theirs;
    theirs.Add(bytes);
    return theirs.Value() == hash;
}

bool KnownFile::IsStillAt(const std::string& at) const {
    const std::optional<FileStamp> now = StampOf(at);
    if (!now) {
        // No file (or none that a save would replace): nothing of others' to lose.
        return true;
    }
    // An equal stamp spares the read; a missing one never equals now, so the bytes decide.
    if (at == path && stamp == now) {
        return true;
    }
    const FileText file = ReadFileText(at);
    return file.outcome != LoadOutcome::kRead || Holds(at, file.text);
}
