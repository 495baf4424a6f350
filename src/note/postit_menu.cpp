// The note's popup menu: the table that binds each menu item to its command.
#include "note/postit_menu.h"

#include "note/postit_env.h"
#include "note/postit_history.h"
#include "note/postit_list.h"
#include "note/postit_lock.h"
#include "note/postit_look.h"
#include "note/postit_new.h"
#include "note/postit_peel.h"
#include "note/postit_picture.h"
#include "note/postit_program.h"

namespace {

// Every menu item with a command; an item missing here is shown disabled.
constexpr NoteCommand kCommands[] = {
    {"pumPostit_New_New", &pumPostit_New_NewClick},
    {"pumPostit_New_Copy", &pumPostit_New_CopyClick},
    {"pumPostit_New_Log", &pumPostit_New_LogClick},
    {"pumPostit_Edit", &pumPostit_EditClick},
    {"pumPostit_Del_Del", &pumPostit_Del_DelClick},
    {"pumPostit_Del_Log", &pumPostit_Del_LogClick},
    {"pumPostit_Font", &pumPostit_FontClick},
    {"pumPostit_BColor", &pumPostit_BColorClick},
    {"pumPostit_Image_Just", &pumPostit_Image_JustClick},
    {"pumPostit_Image_Stretch", &pumPostit_Image_StretchClick},
    {"pumPostit_Image_Del", &pumPostit_Image_DelClick},
    {"pumPostit_Top", &pumPostit_TopClick},
    {"pumPostit_Lock_Lock", &pumPostit_Lock_LockClick},
    {"pumPostit_Lock_All", &pumPostit_Lock_AllClick},
    {"pumPostit_Lock_Unlock", &pumPostit_Lock_UnlockClick},
    {"pumPostit_List", &pumPostit_ListClick},
    {"pumPostit_Env", &pumPostit_EnvClick},
    {"pumPostit_Help", &pumPostit_HelpClick},
    {"pumPostit_Ver", &pumPostit_VerClick},
    {"pumPostit_Close", &pumPostit_CloseClick},
};

}  // namespace

// The table has static storage and is never changed, so what is returned can serve every note for
// the whole run. A neighbour is made with its creator's commands and so runs the same functions.
// Each function takes the note it acts on: "pumPostit_Top" leads to pumPostit_TopClick, which
// flips nfOnTop on the note passed in. The names are plain strings, so the compiler does not
// notice a misspelt one; rename an item here and in the menu together.
NoteCommands NoteMenuCommands() {
    return kCommands;
}
