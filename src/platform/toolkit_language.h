#pragma once

// The toolkit's own texts (the file, colour and font dialogs, the buttons of boxes) in the
// menu's language: Japanese from the toolkit's installed translations, English otherwise.
// Returns false when Japanese was asked for and no translation is installed.
bool UseToolkitLanguage(bool japanese);
