# Sources of src/settings: window-free rules and Qt windows.
list(APPEND RULES_SOURCES
    src/settings/ini_file.cpp
    src/settings/settings_keys.cpp
    src/settings/settings_readers.cpp
    src/settings/settings_writer.cpp
)
