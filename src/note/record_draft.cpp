#include "note/record_draft.h"

#include <QByteArray>

#include <utility>

RecordDraft::RecordDraft(NoteRecord fields, DisplayLinesCache::LinePlaces lines)
    : fields_(std::move(fields)), lines_(std::move(lines)) {}

namespace {

std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

}  // namespace

void RecordDraft::AppendTo(std::string& out) const {
    // The count comes first: the lines are converted twice rather than held converted, so that
    // a big note's text is never there twice over.
    std::size_t count = 0;
    std::size_t bytes = 0;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QByteArray line = lines_[i].toUtf8();
        const std::size_t stored = StoredLineCount(View(line));
        count += stored;
        bytes += std::size_t(line.size()) + 2 * stored;
    }
    out.reserve(out.size() + bytes + 256 + fields_.font.name.size() + fields_.picturePath.size());
    AppendRecordCount(out, count);
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        AppendStoredLines(out, View(lines_[i].toUtf8()));
    }
    AppendRecordFields(out, fields_);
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
