#pragma once

// Lets the typefaces of old notes and settings ("System", "ＭＳ ゴシック", "ＭＳ 明朝",
// "MS UI Gothic" and their other spellings) draw with installed Japanese families, bold included.
// Once at start, before any window.
void InstallFontSubstitutes();
