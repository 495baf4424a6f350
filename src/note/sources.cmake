# Sources of src/note: window-free rules and Qt windows.
list(APPEND RULES_SOURCES
    src/note/colour_shades.cpp
    src/note/frame_rings.cpp
    src/note/frame_zones.cpp
    src/note/drag_arithmetic.cpp
    src/note/menu_items.cpp
)
list(APPEND UI_SOURCES
    src/note/note_changes.cpp
    src/note/postit_window.cpp
    src/note/postit_record.cpp
    src/note/postit_menu.cpp
    src/note/postit_lock.cpp
    src/note/postit_drag.cpp
    src/note/postit_drop.cpp
)
