// The settings parser on any bytes: untouched lines are written back exactly, and a key written
// reads back as written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "settings/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first bytes choose a section, a key and a value to write: "section\0key\0value\0".
    std::string parts[3];
    for (std::string& part : parts) {
        const std::size_t end = bytes.find('\0');
        if (end == std::string_view::npos) {
            break;
        }
        part = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
    }
    IniFile ini = IniFile::FromBytes("fuzz.INI", bytes);
    FUZZ_CHECK(ini.Bytes() == bytes);
    ini.ReadInteger(parts[0], parts[1], 7);
    ini.ReadBool(parts[0], parts[1], true);

    if (ini.WriteString(parts[0], parts[1], parts[2]).ok()) {
        const std::string written = ini.Bytes();
        const IniFile back = IniFile::FromBytes("fuzz.INI", written);
        FUZZ_CHECK(back.ReadString(parts[0], parts[1], "\x01missing") ==
                   ini.ReadString(parts[0], parts[1], "\x01missing"));
        FUZZ_CHECK(back.Bytes() == written);
    }
    return 0;
}
