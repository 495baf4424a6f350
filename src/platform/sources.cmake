# Sources of src/platform: window-free rules and Qt services.
list(APPEND RULES_SOURCES
    src/platform/number_fields.cpp
    src/platform/text_encoding.cpp
    src/platform/file_names.cpp
    src/platform/single_instance.cpp
    src/platform/program_paths.cpp
    src/platform/file_access.cpp
)
list(APPEND UI_SOURCES
    src/platform/application.cpp
    src/platform/canvas.cpp
    src/platform/dialogs.cpp
    src/platform/memo_lines.cpp
    src/platform/screen.cpp
    src/platform/scripted_dialogs.cpp
    src/platform/drag_outline.cpp
)
