# Sources of src/history: window-free rules and Qt windows.
list(APPEND RULES_SOURCES
    src/history/history_file.cpp
)
