#pragma once

#include <QDialog>
#include <QLabel>

#include <string>
#include <vector>

#include "note_rules/history_choice.h"
#include "records/history_file.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class SettingsSource;
class TLogPreview;
class TLogSelect;

// A hidden label that carries an attribute set between the dialog and its caller.
class TLogHolder : public QLabel {
    Q_OBJECT
  public:
    TLogHolder(QWidget* parent, const char* name);
    const NoteAttributes& Attributes() const { return attributes_; }
    void SetAttributes(const NoteAttributes& attributes) { attributes_ = attributes; }

  private:
    NoteAttributes attributes_;
};

// The history dialog: picks one kept note and which of its attributes a restored note takes,
// the others coming from the new-note defaults, with a live preview of the result.
class TfrmLog : public QDialog {
    Q_OBJECT
  public:
    // Reads the history file; owner is the note whose menu was used, settings its settings.
    TfrmLog(QWidget* owner, SettingsSource& settings);

    // What the restore command takes once the dialog has closed: index -1 unless OK closed it.
    RestoreResult Result() const;

    // Handlers, by the system's names.
    void FormCreate();
    void cmbLog_SelectChange();
    void cbxLog_TextClick();
    void cbxLog_SizeClick();
    void cbxLog_ColorClick();
    void cbxLog_FontNameClick();
    void cbxLog_FontStyleClick();
    void cbxLog_ImageClick();
    void cbxLog_AllClick();
    void btnLog_OKClick();
    void btnLog_CancelClick();
    void btnHelpClick();

  private:
    SettingsSource& settings_;

    void BuildForm();
    int Selected() const;
    // The entry's attributes while the group's box is checked, else the defaults.
    NoteAttributes SourceOf(const QCheckBox* box) const;
    void ApplyGroup(AttributeGroup group, const QCheckBox* box);
    void ApplySize();
    void ApplyPicture();
    void SetChoicesEnabled(bool enabled);

    QLabel* lblLog_Select;
    TLogSelect* cmbLog_Select;
    QLabel* pnlLog_Sample;
    TLogPreview* pnlLog_Preview;
    QGroupBox* gbxLog_Setup;
    QCheckBox* cbxLog_Text;
    QCheckBox* cbxLog_Size;
    QCheckBox* cbxLog_Color;
    QCheckBox* cbxLog_FontName;
    QCheckBox* cbxLog_FontStyle;
    QCheckBox* cbxLog_Image;
    QCheckBox* cbxLog_All;
    QPushButton* btnLog_OK;
    QPushButton* btnLog_Cancel;
    QPushButton* btnHelp;
    TLogHolder* lblLog_IniValue;  // the new-note defaults
    TLogHolder* lblLog_Work;      // the result's attributes

    std::vector<HistoryEntry> entries_;
    int chosenEntry_ = -1;  // the chosen entry once OK closed the dialog; -1 for any other close
};
