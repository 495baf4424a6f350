/*
 * Holds the one shared notifier, built on first use.
 */
#include "note/note_changes.h"

NoteChanges& NoteChanges::instance() {
    static NoteChanges changes;
    return changes;
}
