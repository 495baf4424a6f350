#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"

// The settings file in memory, line by line. Section and key names match without regard to ASCII
// case; sections of the same name read as one. Writes change only the lines they touch and stay
// in memory until Save, which replaces the whole file at once.
class IniFile {
  public:
    // The program writes a few hundred bytes of keys: a larger file is not settings it knows, and
    // reading one of megabytes key by key would keep the start waiting.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

    // A missing file gives an empty document. A file that exists but cannot be read (or is over
    // kMaxBytes) also reads as empty, and Save then refuses to replace it.
    static IniFile Load(std::string path);

    // A document from the bytes of a file, as Load would read them.
    static IniFile FromBytes(std::string path, std::string_view bytes);

    const std::string& Path() const { return path_; }
    // Whether the file was there when it was loaded.
    bool Exists() const { return exists_; }
    // Why a file that is there could not be read (path and reason); empty when it was read.
    const std::string& ReadFailure() const { return readFailure_; }

    // The text after the first "=", without blanks, tabs and carriage returns around it; a
    // present key with an empty value gives "".
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view byDefault) const;
    // "0x" reads as "$" (hexadecimal); a missing key or a value that does not convert gives
    // the default.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t byDefault) const;
    // An integer that is not zero.
    bool ReadBool(std::string_view section, std::string_view key, bool byDefault) const;

    // An existing key keeps its line; a new key follows the last key of its section, and a new
    // section goes at the end. A value with a line break would add lines and is refused.
    Status WriteString(std::string_view section, std::string_view key, std::string_view value);
    Status WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    Status WriteBool(std::string_view section, std::string_view key, bool value);

    // Removes every section of that name, header and lines.
    void EraseSection(std::string_view section);

    // The bytes Save writes: untouched lines exactly as read, written lines in UTF-8.
    std::string Bytes() const;

    // Writes a temporary file beside the file, flushes it to disk and renames it over the file:
    // either the new text is there whole or the old file is left as it was. A new file is made
    // readable by the user only; an existing one keeps its permissions.
    Status Save() const;

  private:
    struct Line {
        std::string raw;  // the bytes as read or written, without the line end
        std::string eol;  // "\r\n", "\n", or "" for a last line without one
    };
    struct Found {
        std::size_t index;
        std::string value;
    };

    explicit IniFile(std::string path) : path_(std::move(path)) {}
    void Parse(std::string_view bytes);
    std::optional<Found> FindKey(std::string_view section, std::string_view key) const;
    void InsertLine(std::size_t at, std::string raw);

    std::string path_;
    bool exists_ = false;
    std::string readFailure_;  // why an existing file could not be read; empty when it was
    std::vector<Line> lines_;
    std::string eol_ = "\r\n";  // the line end of lines added: the file's own, CR LF in a new one
};
