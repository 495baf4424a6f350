#pragma once

#include <xcb/xcb.h>

#include <initializer_list>

class QWidget;

// The X server the program runs on, for what Qt does not ask of the window manager itself. Every
// call does nothing (or answers "none") off X11.
namespace x11 {

xcb_connection_t* Connection();
xcb_window_t Root();
xcb_atom_t Atom(const char* name);

// The native window of a shown or about to be shown top-level window; 0 when it has none yet.
xcb_window_t NativeId(const QWidget* window);

// Whether a window manager manages the screen (it names its check window on the root).
bool WindowManagerRuns();

// Adds states to a window's own _NET_WM_STATE list; before a map that is what the window manager
// reads, and Qt adds its own states to the list it finds.
void AddStatesBeforeMap(xcb_window_t window, std::initializer_list<xcb_atom_t> states);

// Whether the window manager holds the window iconified (its WM_STATE says so), whatever the
// toolkit last heard.
bool Iconic(xcb_window_t window);
// Asks for an iconified window back, as a client does by mapping it again.
void MapAgain(xcb_window_t window);

}  // namespace x11
