# Sources of src/app: window-free rules and Qt windows.
list(APPEND RULES_SOURCES
    src/app/line_reader.cpp
    src/app/note_record.cpp
    src/app/data_file.cpp
    src/app/keep_on_screen.cpp
)
list(APPEND UI_SOURCES
    src/app/exit_signals.cpp
    src/app/info_window.cpp
    src/app/note_store.cpp
    src/app/title_artwork.cpp
)
set_source_files_properties(src/app/title_artwork.cpp PROPERTIES
    COMPILE_DEFINITIONS "PETARIKO_VERSION=\"${PROJECT_VERSION}\"")
