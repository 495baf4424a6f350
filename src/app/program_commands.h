#pragma once

#include "settings/option_flags.h"

// The commands of a note's menu that act on every note at once; the title window offers them to
// the notes through the main-form seam.
void LockEveryNote(OptionFlags options);
void UnlockEveryNote();
