#pragma once

class QWidget;

// Keeps a top-level window out of the task bar and the window switcher. A tool window is not
// kept out by its type alone: the window carries _NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER from before it is mapped, again before every later map (a window
// manager drops the states of a window it withdraws, and changing the topmost flag hides and
// shows the window), and they are put back whenever the window manager's state list of a shown
// window lacks them. Does nothing off X11.
void KeepOutOfTaskBar(QWidget* window);

// Puts every window kept out of the task bar, now and later, on all workspaces, or back on the
// current one only. A window made anew (the topmost switch) keeps it. Does nothing off X11.
void SetOnAllWorkspaces(bool on);

// Turns the window's topmost flag on or off; a visible window stays visible at its place, an
// active one stays active with the keyboard where it was, and a window kept out of the task bar
// stays out.
void SetStaysOnTop(QWidget* window, bool onTop);
