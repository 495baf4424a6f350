#pragma once

#include "settings/option_flags.h"

// The title window as the windows below it see it: the holder of the options, the version
// window, and the window whose closing saves every note and ends the program.
class MainForm {
  public:
    virtual OptionFlags Options() const = 0;
    virtual void ShowVersion() = 0;
    virtual void CloseProgram() = 0;

  protected:
    ~MainForm() = default;
};

// The title window registers itself here while it exists.
void SetMainForm(MainForm* form);
MainForm* TheMainForm();

// The option word of the program; 0 while there is no title window.
OptionFlags ProgramOptions();
