// The note's popup menu: the table that binds each menu item to its command.
#include <algorithm>
#include <string_view>
#include <utility>

#include "note/postit_window.h"

namespace {

using Handler = void (TfrmPostit::*)();

// Every menu item with a command; an item missing here is shown disabled.

constexpr std::pair<std::string_view, Handler> kHandlers[] = {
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

bool TfrmPostit::HasCommand(std::string_view item) const {
    return std::ranges::any_of(kHandlers, [&](const auto& bound) { return bound.first == item; });
}

void TfrmPostit::RunCommand(std::string_view item) {
    for (const auto& [name, handler] : kHandlers) {
        if (name == item) {
            (this->*handler)();
            return;
        }
    }
}

void TfrmPostit::PopupMenuAt(const QPoint& globalPos) {
    menu_->PopupAt(globalPos);
}

void TfrmPostit::pumPostitPopup() {
    menu_->PrepareToShow(Tag, Options(), static_cast<int>(AllNotes().size()));
}
