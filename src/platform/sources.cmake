# Sources of src/platform: window-free rules and Qt services.
list(APPEND RULES_SOURCES
    src/platform/number_fields.cpp
    src/platform/text_encoding.cpp
    src/platform/file_names.cpp
    src/platform/program_paths.cpp
    src/platform/file_access.cpp
)
