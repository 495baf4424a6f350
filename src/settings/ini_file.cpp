/*
 * Reads and changes an INI file while keeping its lines as they were written. Parse cuts the bytes
 * into raw lines, each with its own line end, and Bytes joins them again, so lines that no write
 * touches come out unchanged. No parsed form is stored: each lookup runs ParseLine over the lines
 * anew, and reading and writing share FindKey, so a write changes the very line a read would find.
 * Changes stay in memory until Save, which refuses when the file could not be opened at Load.
 */
#include "settings/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/file_access.h"
#include "core/file_names.h"
#include "core/number_fields.h"
#include "core/text_encoding.h"

namespace {

// Hand-edited files carry blanks, tabs and stray carriage returns around names and values; the
// Windows reader trims them, and so does this one.
constexpr std::string_view kBlanks = " \t\r";

// The result is a view into s, so it lives no longer than the string behind it.
std::string_view TrimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

enum class LineKind { kOther, kSection, kKey };

struct ParsedLine {
    LineKind kind = LineKind::kOther;
    std::string name;   // section or key name
    std::string value;  // a key's value
};

ParsedLine ParseLine(std::string_view raw) {
    // Decoded into a local string, which is why the name and value are copied into the result and
    // not kept as views.
    const std::string text = DecodeLine(WithoutUtf8Bom(raw));
    const std::string_view trimmed = TrimBlanks(text);
    ParsedLine parsed;
    if (trimmed.starts_with('[')) {
        const auto close = trimmed.find(']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::kSection;
            parsed.name = TrimBlanks(trimmed.substr(1, close - 1));
        }
        // A line that starts with "[" but has no "]" ends here as kOther, even if it holds a "=".
        return parsed;
    }
    if (trimmed.starts_with(';')) {
        return parsed;
    }
    // The first "=" divides the line: "a=b=c" is key "a" with value "b=c". A ";" after it is part
    // of the value, since only a line that starts with one is a comment.
    const auto equals = text.find('=');
    if (equals == std::string::npos) {
        return parsed;
    }
    const std::string_view key = TrimBlanks(std::string_view(text).substr(0, equals));
    if (key.empty()) {
        return parsed;
    }
    parsed.kind = LineKind::kKey;
    parsed.name = key;
    parsed.value = TrimBlanks(std::string_view(text).substr(equals + 1));
    return parsed;
}

bool IsBlankLine(std::string_view raw) {
    return TrimBlanks(raw).empty();
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Names that would read back as something else are refused rather than written.
bool IsWritableName(std::string_view name, std::string_view forbidden) {
    // A name with blanks at its ends would be trimmed on reading and never match itself again, so
    // it is refused.
    return !name.empty() && TrimBlanks(name) == name && !HasLineBreak(name) &&
           name.find_first_of(forbidden) == std::string_view::npos;
}

}  // namespace

IniFile IniFile::Load(std::string path) {
    IniFile ini(std::move(path));
    const FileText file = ReadFileText(ini.path_, kMaxBytes);
    // A missing file is no failure: readFailure_ stays empty and Save may go ahead. A file that is
    // there but cannot be opened sets it.
    ini.exists_ = file.outcome != LoadOutcome::kMissing;
    if (file.outcome == LoadOutcome::kCannotOpen) {
        ini.readFailure_ = file.error;
    } else {
        ini.Parse(file.text);
    }
    return ini;
}

IniFile IniFile::FromBytes(std::string path, std::string_view bytes) {
    IniFile ini(std::move(path));
    ini.exists_ = true;
    ini.Parse(bytes);
    return ini;
}

void IniFile::Parse(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto newline = bytes.find('\n');
        std::string_view raw = bytes.substr(0, newline);
        std::string_view eol;
        if (newline == std::string_view::npos) {
            bytes = {};
        } else {
            eol = "\n";
            // Only one carriage return belongs to the line end; further ones stay in raw and are
            // trimmed when the line is parsed.
            if (raw.ends_with('\r')) {
                raw.remove_suffix(1);
                eol = "\r\n";
            }
            bytes.remove_prefix(newline + 1);
        }
        // Made whole at once: GCC 12 at -O2 and above takes a line end assigned later for
        // uninitialised (-Wmaybe-uninitialized).
        lines_.push_back(Line{std::string(raw), std::string(eol)});
    }
    // New lines take the first line end found in the file. For "a=1\r\nb=2" that is CR LF, and the
    // last line keeps an empty one. With no line end at all, eol_ stays as it was.
    for (const Line& line : lines_) {
        if (!line.eol.empty()) {
            eol_ = line.eol;
            break;
        }
    }
}

std::optional<IniFile::Found> IniFile::FindKey(std::string_view section,
                                               std::string_view key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        ParsedLine parsed = ParseLine(lines_[i].raw);
        if (parsed.kind == LineKind::kSection) {
            // Set anew at each header, so a section that appears twice is searched in both places
            // and the first matching key wins. Keys above the first header are never found.
            inSection = SameTextAscii(parsed.name, section);
        } else if (inSection && parsed.kind == LineKind::kKey && SameTextAscii(parsed.name, key)) {
            return Found{i, std::move(parsed.value)};
        }
    }
    return std::nullopt;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view byDefault) const {
    auto found = FindKey(section, key);
    // A key that is there with nothing after its "=" gives an empty string, not the default.
    return found ? std::move(found->value) : std::string(byDefault);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t byDefault) const {
    const auto found = FindKey(section, key);
    if (!found) {
        return byDefault;
    }
    std::string text = found->value;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // StrToInt is given hex with a "$" in front, so "0x1F" goes in as "$1F". Text it does not
        // accept gives the default.
        text.replace(0, 2, "$");
    }
    const auto value = StrToInt(text);
    return value.ok() ? value.value() : byDefault;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool byDefault) const {
    return ReadInteger(section, key, byDefault ? 1 : 0) != 0;
}

void IniFile::InsertLine(std::size_t at, std::string raw) {
    // Without this, a line added after a last line that has no line end would run on from it:
    // "a=1" and "b=2" would be saved as "a=1b=2".
    if (at == lines_.size() && !lines_.empty() && lines_.back().eol.empty()) {
        lines_.back().eol = eol_;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(raw), eol_});
}

Status IniFile::WriteString(std::string_view section, std::string_view key,
                            std::string_view value) {
    // ParseLine ends a section name at its first "]" and a key at its first "=", and takes a
    // leading ";" or "[" for a comment or a header. Such names would not read back as given.
    if (!IsWritableName(section, "]") || !IsWritableName(key, "=") || key.starts_with(';') ||
        key.starts_with('[')) {
        return Error{CannotWriteMessage(
            path_, "名前 '" + std::string(section) + "/" + std::string(key) + "' は使えません")};
    }
    // The rest of a value with a line break would be read as a line of its own.
    if (HasLineBreak(value)) {
        return Error{CannotWriteMessage(path_, "改行を含む値は書けません")};
    }
    if (const auto found = FindKey(section, key)) {
        // The key keeps its own spelling and everything up to its "=".
        std::string& raw = lines_[found->index].raw;
        // FindKey only returns lines with a "=", so there is one to find. Blanks after it go with
        // the old value: "Size = 5" set to 7 becomes "Size =7".
        raw.erase(raw.find('=') + 1);
        raw += value;
        return Status::Ok();
    }
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    std::optional<std::size_t> header;
    std::optional<std::size_t> lastKey;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ParsedLine parsed = ParseLine(lines_[i].raw);
        if (parsed.kind == LineKind::kSection) {
            // The header after the wanted one ends the search, so a new key goes into the first
            // section of that name.
            if (header) {
                break;
            }
            if (SameTextAscii(parsed.name, section)) {
                header = i;
            }
        } else if (header && parsed.kind == LineKind::kKey) {
            lastKey = i;
        }
    }
    if (header) {
        // Placed right after the section's last key, so blank lines and comments that follow it
        // stay below the new key. A section without keys gets it directly under its header.
        InsertLine((lastKey ? *lastKey : *header) + 1, keyLine);
        return Status::Ok();
    }
    // One blank line sets a new section apart, unless the file is empty or already ends in a blank
    // line.
    if (!lines_.empty() && !IsBlankLine(lines_.back().raw)) {
        InsertLine(lines_.size(), "");
    }
    InsertLine(lines_.size(), "[" + std::string(section) + "]");
    InsertLine(lines_.size(), keyLine);
    return Status::Ok();
}

Status IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

Status IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

// Drops each section of this name, with its header, comments and blank lines, up to the next
// header of another name. Lines above the first header stay.
void IniFile::EraseSection(std::string_view section) {
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    bool erasing = false;
    for (Line& line : lines_) {
        const ParsedLine parsed = ParseLine(line.raw);
        if (parsed.kind == LineKind::kSection) {
            erasing = SameTextAscii(parsed.name, section);
        }
        if (!erasing) {
            // The line may be moved from, because parsed holds its own copies and lines_ is
            // replaced as a whole below.
            kept.push_back(std::move(line));
        }
    }
    lines_ = std::move(kept);
}

std::string IniFile::Bytes() const {
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += line.raw;
        bytes += line.eol;
    }
    return bytes;
}

Status IniFile::Save() const {
    if (!readFailure_.empty()) {
        // What could not be read is never replaced by what was not in it.
        return Error{CannotWriteMessage(path_, readFailure_)};
    }
    return ReplaceFile(path_, Bytes());
}
