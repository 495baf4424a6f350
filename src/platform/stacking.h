#pragma once

class QObject;

// Keeps the program's windows in their layers: its dialogs (and boxes) above every note while
// they are open, topmost ones too, never minimised away, and topmost notes above ordinary ones. A window manager keeps
// the layers once told (a dialog asks for the upper layer before it is mapped); with none the
// program restacks its windows itself whenever one is shown or raised. Watches every window of
// the application from the first call on; `owner` keeps the watcher.
void KeepLayers(QObject* owner);
