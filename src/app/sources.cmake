# Sources of src/app: window-free rules and Qt windows.
list(APPEND RULES_SOURCES
    src/app/line_reader.cpp
    src/app/note_record.cpp
    src/app/data_file.cpp
    src/app/keep_on_screen.cpp
)
