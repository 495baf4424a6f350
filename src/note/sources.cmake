# Sources of src/note: window-free rules and Qt windows.
list(APPEND RULES_SOURCES
    src/note/colour_shades.cpp
    src/note/frame_rings.cpp
    src/note/frame_zones.cpp
    src/note/drag_arithmetic.cpp
    src/note/menu_items.cpp
)
