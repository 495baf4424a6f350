// The note's popup menu: the table that binds each menu item to its command.
#include "note/postit_menu.h"

namespace {

// Every menu item with a command; an item missing here is shown disabled.
constexpr NoteCommand kCommands[] = {
    {"pumPostit_New_New", &TfrmPostit::pumPostit_New_NewClick},
    {"pumPostit_New_Copy", &TfrmPostit::pumPostit_New_CopyClick},
    {"pumPostit_New_Log", &TfrmPostit::pumPostit_New_LogClick},
    {"pumPostit_Edit", &TfrmPostit::pumPostit_EditClick},
    {"pumPostit_Del_Del", &TfrmPostit::pumPostit_Del_DelClick},
    {"pumPostit_Del_Log", &TfrmPostit::pumPostit_Del_LogClick},
    {"pumPostit_Font", &TfrmPostit::pumPostit_FontClick},
    {"pumPostit_BColor", &TfrmPostit::pumPostit_BColorClick},
    {"pumPostit_Image_Just", &TfrmPostit::pumPostit_Image_JustClick},
    {"pumPostit_Image_Stretch", &TfrmPostit::pumPostit_Image_StretchClick},
    {"pumPostit_Image_Del", &TfrmPostit::pumPostit_Image_DelClick},
    {"pumPostit_Top", &TfrmPostit::pumPostit_TopClick},
    {"pumPostit_Lock_Lock", &TfrmPostit::pumPostit_Lock_LockClick},
    {"pumPostit_Lock_All", &TfrmPostit::pumPostit_Lock_AllClick},
    {"pumPostit_Lock_Unlock", &TfrmPostit::pumPostit_Lock_UnlockClick},
    {"pumPostit_Env", &TfrmPostit::pumPostit_EnvClick},
    {"pumPostit_Help", &TfrmPostit::pumPostit_HelpClick},
    {"pumPostit_Ver", &TfrmPostit::pumPostit_VerClick},
    {"pumPostit_Close", &TfrmPostit::pumPostit_CloseClick},
};

}  // namespace

NoteCommands NoteMenuCommands() {
    return kCommands;
}
