/*
 * Turns a note's fields and its laid-out display lines into the record text, or compares them with
 * a text already there. Measure runs first, because the record opens with a count of stored lines
 * that is known only after every display line has been converted. ForEachPiece then hands out
 * count, lines and fields in that order, and both AppendTo and Gives are built on it, so writing
 * and comparing cannot drift apart. Every method is const and only reads the draft.
 */
#include "note/record_draft.h"

#include <QByteArray>

#include <utility>

RecordDraft::RecordDraft(NoteRecord fields, DisplayLinesCache::LinePlaces lines)
    : fields_(std::move(fields)), lines_(std::move(lines)) {}

namespace {

// Borrows the bytes without copying, so the array must outlive the view; a temporary lasts just to
// the end of the full expression it stands in.
std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

}  // namespace

RecordDraft::Size RecordDraft::Measure() const {
    // The count comes first: the lines are converted twice rather than held converted, so that
    // a big note's text is never there twice over.
    Size size;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QByteArray line = lines_[i].toUtf8();
        const std::size_t stored = StoredLineCount(View(line));
        size.storedLines += stored;
        // One display line may count as several stored lines, and each adds two bytes beyond its
        // text.
        size.bytes += std::size_t(line.size()) + 2 * stored;
    }
    return size;
}

template <typename Take>
void RecordDraft::ForEachPiece(std::size_t storedLines, Take&& take) const {
    // One buffer serves all pieces, so a view given to take is valid only during that call.
    std::string piece;
    AppendRecordCount(piece, storedLines);
    if (!take(std::string_view(piece))) {
        return;
    }
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        piece.clear();
        AppendStoredLines(piece, View(lines_[i].toUtf8()));
        if (!take(std::string_view(piece))) {
            return;
        }
    }
    piece.clear();
    AppendRecordFields(piece, fields_);
    take(std::string_view(piece));
}

void RecordDraft::AppendTo(std::string& out) const {
    const Size size = Measure();
    // Only a capacity estimate: 256 is slack for the remaining fields, and a low guess costs a
    // reallocation, not correctness.
    out.reserve(out.size() + size.bytes + 256 + fields_.font.name.size() +
                fields_.picturePath.size());
    ForEachPiece(size.storedLines, [&out](std::string_view piece) {
        out += piece;
        return true;
    });
}

bool RecordDraft::Gives(std::string_view text) const {
    bool same = true;
    ForEachPiece(Measure().storedLines, [&](std::string_view piece) {
        same = text.starts_with(piece);
        // Matched pieces are cut off the front, so a remainder at the end means text is longer
        // than the record.
        text.remove_prefix(same ? piece.size() : 0);
        return same;
    });
    return same && text.empty();
}

NoteRecord RecordDraft::ToRecord() const {
    NoteRecord record = fields_;
    record.lines.reserve(std::size_t(lines_.size()));
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QByteArray line = lines_[i].toUtf8();
        record.lines.emplace_back(line.constData(), std::size_t(line.size()));
    }
    return record;
}
