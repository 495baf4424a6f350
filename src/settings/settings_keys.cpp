#include "settings/settings_keys.h"

#include "settings/ini_file.h"

bool Read(const IniFile& ini, const FlagKey& key) {
    return ini.ReadBool(key.section, key.name, key.byDefault);
}

std::int32_t Read(const IniFile& ini, const IntegerKey& key) {
    return ini.ReadInteger(key.section, key.name, key.byDefault);
}

std::string Read(const IniFile& ini, const TextKey& key) {
    return ini.ReadString(key.section, key.name, key.byDefault);
}

std::string Read(const IniFile& ini, const TextKey& key, std::string_view byDefault) {
    return ini.ReadString(key.section, key.name, byDefault);
}

Status Write(IniFile& ini, const FlagKey& key, bool value) {
    return ini.WriteBool(key.section, key.name, value);
}

Status Write(IniFile& ini, const IntegerKey& key, std::int32_t value) {
    return ini.WriteInteger(key.section, key.name, value);
}

Status Write(IniFile& ini, const TextKey& key, std::string_view value) {
    return ini.WriteString(key.section, key.name, value);
}
