#pragma once

#include "note/postit_window.h"

// The commands a note's menu items run, bound by the items' names: what a note is made with.
NoteCommands NoteMenuCommands();
