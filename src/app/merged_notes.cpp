#include "app/merged_notes.h"

#include <QApplication>
#include <QPlainTextEdit>

#include "note/postit_menu.h"
#include "note/postit_window.h"
#include "settings/settings_source.h"

ShownNotes TakeShownNotes() {
    ShownNotes shown;
    shown.windows = TfrmPostit::AllNotes();
    const QWidget* focus = QApplication::focusWidget();
    for (qsizetype i = 0; i < shown.windows.size(); ++i) {
        TfrmPostit* note = shown.windows[i];
        shown.records.push_back(note->Draft().ToRecord());
        if (focus != nullptr && focus->window() == note &&
            qobject_cast<const QPlainTextEdit*>(focus) != nullptr) {
            shown.editing = static_cast<std::size_t>(i);
        }
    }
    return shown;
}

void ShowMergedNotes(const MergeResult& result, const ShownNotes& shown, SettingsSource& settings) {
    const OptionFlags options = settings.Options();
    std::vector<bool> kept(shown.records.size(), false);
    for (const MergedNote& merged : result.notes) {
        if (merged.ours) {
            kept[*merged.ours] = true;
            if (merged.record != shown.records[*merged.ours]) {
                shown.windows[static_cast<qsizetype>(*merged.ours)]->ApplyRecord(merged.record,
                                                                                 options);
            }
            continue;
        }
        auto* note = new TfrmPostit(NoteMenuCommands(), settings);
        note->ApplyRecord(merged.record, options);
        note->setAttribute(Qt::WA_ShowWithoutActivating);
        note->show();
    }
    // The program never ends up with no note window.
    bool anyLeft = !result.notes.empty();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i]) {
            continue;
        }
        if (anyLeft) {
            shown.windows[static_cast<qsizetype>(i)]->Peel();
        }
        anyLeft = true;
    }
}
