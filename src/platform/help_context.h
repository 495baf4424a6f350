#pragma once

class QObject;
class QWidget;

// The contexts of the program's own windows; the menu's and the dialog pages' are theirs.
inline constexpr int kInfoHelpContext = 10;
inline constexpr int kNoteHelpContext = 10;

// A window's or control's help context is its "HelpContext" property; F1 anywhere asks for the
// context of the control that has the focus, or of the nearest parent that carries one.
void SetHelpContext(QObject* control, int context);

// The context F1 asks for on widget: in an open menu the highlighted item's (menu items carry it
// as their data), else widget's own or its nearest parent's; 0 when none carries one.
int HelpContextOf(const QWidget* widget);
