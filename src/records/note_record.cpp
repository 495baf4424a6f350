#include "records/note_record.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/number_fields.h"
#include "core/text_encoding.h"
#include "records/line_reader.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AppendLine(std::string& out, std::string_view line) {
    out += line;
    out += kLineEnd;
}

// Positions and sizes fill four columns, the font size three.
int FitPosition(int value) {
    return std::clamp(value, -999, 9999);
}
int FitFontSize(int value) {
    return std::clamp(value, -99, 999);
}

// Colours and flags are stored as signed 32-bit numbers in eight columns. A value that needs
// more keeps the part a note uses of it: the RGB bits of a colour, the low byte of the flags.
std::int64_t FitEightColumns(std::uint32_t value, std::uint32_t usedBits) {
    const auto asStored = static_cast<std::int64_t>(static_cast<std::int32_t>(value));
    if (asStored >= -9'999'999 && asStored <= 99'999'999) {
        return asStored;
    }
    return value & usedBits;
}

// A line end inside a text line would start a new stored line: each part is stored on its own,
// and a part longer than a stored line is split. Calls take(stored) for each stored line.
template <typename Take>
void ForEachStoredLine(std::string_view line, Take&& take) {
    for (;;) {
        const std::size_t end = line.find('\n');
        const std::string_view part = line.substr(0, end);
        if (part.size() <= kMaxStoredLineBytes) {
            take(part);
        } else {
            for (const std::string& piece : SplitAtByteLimit(part, kMaxStoredLineBytes)) {
                take(std::string_view(piece));
            }
        }
        if (end == std::string_view::npos) {
            return;
        }
        line.remove_prefix(end + 1);
    }
}

// Font names and picture paths take one line; a line end would break the record apart.
std::string_view FontNameLine(const std::string& name) {
    return std::string_view(name).substr(0, name.find('\n'));
}
std::string_view PicturePathLine(const std::string& path) {
    // A path cut short could name another file; such a note is stored without its picture.
    return path.find('\n') == std::string::npos ? std::string_view(path) : std::string_view();
}

// The record in parts, for a text not held as one vector of lines: the count line, the stored
// lines of each text line (a line end inside one, or more than kMaxStoredLineBytes, gives
// several), the fields after the text.
std::size_t StoredLineCount(std::string_view textLine) {
    std::size_t count = 0;
    ForEachStoredLine(textLine, [&count](std::string_view) { ++count; });
    return count;
}

void AppendRecordCount(std::string& out, std::size_t storedLines) {
    AppendLine(out, FormatInt(static_cast<std::int64_t>(storedLines), 0));
}

void AppendStoredLines(std::string& out, std::string_view textLine) {
    // As they are: UTF-8 in memory is UTF-8 on disk.
    ForEachStoredLine(textLine, [&out](std::string_view stored) { AppendLine(out, stored); });
}

void AppendRecordFields(std::string& out, const NoteRecord& record) {
    AppendLine(out, FormatInt(FitPosition(record.left), 4) + FormatInt(FitPosition(record.top), 4) +
                        FormatInt(FitPosition(record.width), 4) +
                        FormatInt(FitPosition(record.height), 4));
    AppendLine(out, FormatInt(FitEightColumns(record.color, 0x00FFFFFF), 8) +
                        FormatInt(FitEightColumns(record.font.color, 0x00FFFFFF), 8) +
                        FormatInt(FitFontSize(record.font.size), 3));
    AppendLine(out, EncodeForWriting(std::string(FontNameLine(record.font.name))));
    out += FormatInt(FitEightColumns(record.flags, 0xFF), 8);
    AppendLine(out, EncodeForWriting(std::string(PicturePathLine(record.picturePath))));
}

}  // namespace

void AppendNoteRecord(std::string& out, const NoteRecord& record) {
    std::size_t count = 0;
    std::size_t bytes = 0;
    for (const std::string& line : record.lines) {
        count += StoredLineCount(line);
        bytes += line.size();
    }
    // A big note's text grown by doubling would take up to twice its size meanwhile.
    constexpr std::size_t kFieldsBytes = 96;
    out.reserve(out.size() + bytes + 2 * count + kFieldsBytes + record.font.name.size() +
                record.picturePath.size());
    AppendRecordCount(out, count);
    for (const std::string& line : record.lines) {
        AppendStoredLines(out, line);
    }
    AppendRecordFields(out, record);
}

bool StoresLinesAsTheyAre(const NoteRecord& record) {
    return std::ranges::all_of(record.lines, [](const std::string& line) {
        return line.size() <= kMaxStoredLineBytes && line.find('\n') == std::string::npos;
    });
}

std::vector<std::string> LinesOfRecordText(std::string_view text, std::size_t count) {
    std::vector<std::string> lines;
    lines.reserve(count);
    // After the count line, each line as it is with its line end.
    std::size_t at = text.find(kLineEnd);
    at = at == std::string_view::npos ? text.size() : at + kLineEnd.size();
    while (lines.size() < count && at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        lines.emplace_back(text.substr(at, stop - at - (stop > at && text[stop - 1] == '\r')));
        at = stop + 1;
    }
    return lines;
}

RecordDraft::RecordDraft(NoteRecord fields, TextPlaces lines)
    : fields_(std::move(fields)), lines_(std::move(lines)) {}

void AppendUtf8(std::string& out, std::u16string_view text) {
    const std::size_t start = out.size();
    // At most three bytes for each UTF-16 unit; the string is cut to what was written.
    out.resize(start + 3 * text.size());
    char* dst = out.data() + start;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t unit = text[i];
        if (unit < 0x80) {
            *dst++ = static_cast<char>(unit);
        } else if (unit < 0x800) {
            *dst++ = static_cast<char>(0xC0 | (unit >> 6));
            *dst++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            *dst++ = static_cast<char>(0xE0 | (unit >> 12));
            *dst++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            *dst++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t code = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
            *dst++ = static_cast<char>(0xF0 | (code >> 18));
            *dst++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *dst++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *dst++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *dst++ = '?';
        }
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
}

std::u16string_view RecordDraft::Line(std::size_t i) const {
    const TextPlaces::Line& line = lines_.lines[i];
    return lines_.text.substr(line.start, line.length);
}

RecordDraft::Size RecordDraft::Measure() const {
    // The count comes first: the lines are converted twice rather than held converted, so that
    // a big note's text is never there twice over.
    Size size;
    std::string line;
    for (std::size_t i = 0; i < lines_.lines.size(); ++i) {
        line.clear();
        AppendUtf8(line, Line(i));
        const std::size_t stored = StoredLineCount(line);
        size.storedLines += stored;
        size.bytes += line.size() + 2 * stored;
    }
    return size;
}

template <typename Take>
void RecordDraft::ForEachPiece(std::size_t storedLines, Take&& take) const {
    std::string piece;
    AppendRecordCount(piece, storedLines);
    if (!take(std::string_view(piece))) {
        return;
    }
    std::string line;
    for (std::size_t i = 0; i < lines_.lines.size(); ++i) {
        piece.clear();
        line.clear();
        AppendUtf8(line, Line(i));
        AppendStoredLines(piece, line);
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
        text.remove_prefix(same ? piece.size() : 0);
        return same;
    });
    return same && text.empty();
}

NoteRecord RecordDraft::ToRecord() const {
    NoteRecord record = fields_;
    record.lines.reserve(lines_.lines.size());
    for (std::size_t i = 0; i < lines_.lines.size(); ++i) {
        AppendUtf8(record.lines.emplace_back(), Line(i));
    }
    return record;
}

std::string RecordErrorAt(const std::string& error, std::size_t recordNumber, std::size_t line) {
    return error + " (" + std::to_string(recordNumber) + " 件目のメモ、" + std::to_string(line) +
           " 行目)";
}

Result<NoteRecord> ReadNoteRecord(LineReader& reader, std::size_t* failedLine) {
    const std::string_view countLine = reader.ReadRawLine();
    const std::size_t countLineNumber = reader.LinesRead();
    const auto fail = [&](std::string error, std::size_t line) {
        if (failedLine != nullptr) {
            *failedLine = line;
        }
        return Error{std::move(error)};
    };
    const Result<std::int32_t> count = StrToInt(DecodeLineAs(countLine, reader.encoding()));
    if (!count) {
        return fail(count.error(), countLineNumber);
    }
    // The count is only a bound: lines are taken as the text supplies them.
    std::vector<std::string_view> rawLines;
    for (std::int32_t i = 0; i < *count && !reader.AtEnd(); ++i) {
        rawLines.push_back(reader.ReadRawLine());
    }
    const std::size_t textLineCount = rawLines.size();
    for (int i = 0; i < 4; ++i) {
        rawLines.push_back(reader.ReadRawLine());
    }
    // A record in a unit of mixed writers was written whole by one of them.
    UnitEncoding encoding = reader.encoding();
    if (encoding == UnitEncoding::kMixed) {
        std::string whole;
        for (const std::string_view line : rawLines) {
            whole += line;
            whole += '\n';
        }
        encoding = UnitEncodingOf(whole);
    }
    NoteRecord record;
    // Kept as long as the note: at its size, not at what its growth left.
    record.lines.reserve(textLineCount);
    for (std::size_t i = 0; i < textLineCount; ++i) {
        record.lines.push_back(DecodeLineAs(rawLines[i], encoding));
    }
    const std::string geometry = DecodeLineAs(rawLines[textLineCount], encoding);
    const std::string colours = DecodeLineAs(rawLines[textLineCount + 1], encoding);
    std::string fontName = DecodeLineAs(rawLines[textLineCount + 2], encoding);
    const std::string flagsLine = DecodeLineAs(rawLines[textLineCount + 3], encoding);

    struct Field {
        std::string_view text;
        std::int32_t* target;
        std::size_t line;  // in the file
    };
    const std::size_t geometryLine = countLineNumber + textLineCount + 1;
    std::int32_t left = 0, top = 0, width = 0, height = 0, color = 0, flags = 0, fontColor = 0,
                 fontSize = 0;
    // The order in which a damaged record reports its first bad field.
    const Field fields[] = {
        {Columns(geometry, 1, 4), &left, geometryLine},
        {Columns(geometry, 5, 8), &top, geometryLine},
        {Columns(geometry, 9, 12), &width, geometryLine},
        {Columns(geometry, 13, 16), &height, geometryLine},
        {Columns(colours, 1, 8), &color, geometryLine + 1},
        {Columns(flagsLine, 1, 8), &flags, geometryLine + 3},
        {Columns(colours, 9, 16), &fontColor, geometryLine + 1},
        {Columns(colours, 17, 19), &fontSize, geometryLine + 1},
    };
    for (const Field& field : fields) {
        const Result<std::int32_t> value = StrToInt(field.text);
        if (!value) {
            return fail(value.error(), field.line);
        }
        *field.target = *value;
    }
    record.left = left;
    record.top = top;
    record.width = width;
    record.height = height;
    record.color = static_cast<ColorValue>(color);
    record.font = NoteFont{std::move(fontName), fontSize, static_cast<ColorValue>(fontColor),
                           LoadedFontStyle(static_cast<std::uint32_t>(flags))};
    record.flags = static_cast<std::uint32_t>(flags);
    record.picturePath = std::string(ColumnsFrom(flagsLine, 9));
    return record;
}
