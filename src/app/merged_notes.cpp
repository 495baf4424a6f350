/*
 * Takes a snapshot of the open notes for a merge, then applies the merge's result to those same
 * windows. One index ties a window, its versioned note and the merge's ours together, so the
 * snapshot handed back must be the one the merge worked from, with its windows still alive.
 * Updated, unchanged and new notes alike are passed on to NoteVersions.
 */
#include "app/merged_notes.h"

#include <QApplication>
#include <QPlainTextEdit>

#include "app/note_versions.h"
#include "note/postit_menu.h"
#include "note/postit_window.h"
#include "settings/settings_source.h"

ShownNotes TakeShownNotes(NoteVersions& versions) {
    ShownNotes shown;
    shown.windows = TfrmPostit::AllNotes();
    shown.side = versions.Side(shown.windows);
    const QWidget* focus = QApplication::focusWidget();
    for (qsizetype i = 0; i < shown.windows.size(); ++i) {
        // Focus on a widget of the note other than a plain text editor leaves editing empty.
        if (focus != nullptr && focus->window() == shown.windows[i] &&
            qobject_cast<const QPlainTextEdit*>(focus) != nullptr) {
            shown.editing = static_cast<std::size_t>(i);
        }
    }
    return shown;
}

std::vector<std::string> ShowMergedNotes(const IdentityMerge& merge, const ShownNotes& shown,
                                         SettingsSource& settings, NoteVersions& versions) {
    const OptionFlags options = settings.Options();
    std::vector<std::string> missing;
    const auto apply = [&](TfrmPostit& note, const NoteRecord& record) {
        if (!note.ApplyRecord(record, options)) {
            missing.push_back(record.picturePath);
        }
    };
    // Indexed like shown.windows; whatever stays false was dropped by the merge.
    std::vector<bool> kept(shown.windows.size(), false);
    bool made = false;
    for (const IdentityMergedNote& merged : merge.notes) {
        if (merged.ours) {
            kept[*merged.ours] = true;
            TfrmPostit& note = *shown.windows[static_cast<qsizetype>(*merged.ours)];
            if (merged.note.record != shown.side.notes[*merged.ours].record) {
                apply(note, merged.note.record);
            }
            // Joined versions are taken even where the record stays.
            versions.Arrived(note, merged.note);
            continue;
        }
        auto* note = new TfrmPostit(NoteMenuCommands(), settings);
        made = true;
        apply(*note, merged.note.record);
        // Must be set before show(), or the new window could take the keyboard from the note being
        // typed in.
        note->setAttribute(Qt::WA_ShowWithoutActivating);
        note->show();
        versions.Arrived(*note, merged.note);
    }
    // The note being typed in stays above the notes just made, which may lie right over it.
    if (shown.editing && made) {
        shown.windows[static_cast<qsizetype>(*shown.editing)]->raise();
    }
    // The program never ends up with no note window.
    bool anyLeft = !merge.notes.empty();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i]) {
            continue;
        }
        // With an empty merge and three windows, index 0 is spared and sets anyLeft, so 1 and 2
        // are peeled off.
        if (anyLeft) {
            shown.windows[static_cast<qsizetype>(i)]->Peel();
        }
        anyLeft = true;
    }
    return missing;
}
