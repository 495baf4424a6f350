#pragma once

#include <QDialog>

class IniFile;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TEnvPreview;
struct SettingsRow;
class SettingsSource;
struct SettingsValues;

// The settings dialog: every key of the settings file as a control on four pages, filled from
// the file when it is made and written back whole by OK. The switches' check boxes are filled
// and read through the settings table by their names. Made for one use and shown modally.
class TfrmEnv : public QDialog {
    Q_OBJECT
  public:
    // OK writes the file of settings, which then reads it again.
    TfrmEnv(QWidget* owner, SettingsSource& settings);
    ~TfrmEnv() override;

    // What the controls say, as OK writes it.
    SettingsValues Values() const;
    // The check box that shows a switch of the settings table; nullptr for other rows.
    QCheckBox* SwitchBox(const SettingsRow& row) const;

    // Handlers, by the system's names.
    void FormCreate();
    void rbtnEnv_DatDefaultClick();
    void rbtnEnv_DatCustomClick();
    void rbtnEnv_LogDefaultClick();
    void rbtnEnv_LogCustomClick();
    void rbtnEnv_MemoDefaultClick();
    void rbtnEnv_MemoCustomClick();
    void btnEnv_DatClick();
    void btnEnv_LogClick();
    void btnEnv_MemoColorClick();
    void btnEnv_MemoFontClick();
    void btnEnv_MemoImageClick();
    void tnbEnvClick();
    void btnEnv_OKClick();
    void btnEnv_CancelClick();
    void btnEnv_HelpClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    SettingsSource& settings_;

    // The form and its controls with their designed places, captions and first states.
    void BuildForm();
    void BuildFilePage(QWidget* page);
    void BuildMemoPage(QWidget* page);
    void BuildStylePage(QWidget* page);
    void BuildActionPage(QWidget* page);
    void ConnectHandlers();

    void ShowPathMode(QLineEdit* edit, QPushButton* browse, bool custom);
    void SetMemoControlsEnabled(bool enabled);
    // The preview from [NewMemo], picture included.
    void LoadPreview(const IniFile& ini);
    void LoadPreviewPicture(const QString& path);
    // Asks for a file in the folder of the edit's path; the edit takes the answer.
    // A name without extension takes defaultExt; the spelling follows BrowsedDataFilePath.
    void BrowseInto(QLineEdit* edit, const char* title, const char* filter, const char* ext,
                    const char* defaultExt);

    QTabWidget* tnbEnv;
    QPushButton* btnEnv_OK;
    QPushButton* btnEnv_Cancel;
    QPushButton* btnEnv_Help;

    // "ファイル"
    QGroupBox* gbxEnv_Dat;
    QRadioButton* rbtnEnv_DatDefault;
    QRadioButton* rbtnEnv_DatCustom;
    QLineEdit* edtEnv_Dat;
    QPushButton* btnEnv_Dat;
    QCheckBox* cbxEnv_DatBackUp;
    QGroupBox* gbxEnv_Log;
    QRadioButton* rbtnEnv_LogDefault;
    QRadioButton* rbtnEnv_LogCustom;
    QLineEdit* edtEnv_Log;
    QPushButton* btnEnv_Log;
    QCheckBox* cbxEnv_LogBackUp;

    // "新規メモ"
    QGroupBox* gbxEnv_Memo;
    QRadioButton* rbtnEnv_MemoDefault;
    QRadioButton* rbtnEnv_MemoCustom;
    QFrame* pnlEnv_Memo;
    TEnvPreview* pnlEnv_Preview;
    QPushButton* btnEnv_MemoColor;
    QPushButton* btnEnv_MemoFont;
    QPushButton* btnEnv_MemoImage;

    // "操作"
    QGroupBox* gbxEnv_StyleDrop;
    QCheckBox* cbxEnv_StyleDropText;
    QCheckBox* cbxEnv_StyleDropImage;
    QGroupBox* gbxEnv_StyleMove;
    QRadioButton* rbtnEnv_StyleMoveFill;
    QRadioButton* rbtnEnv_StyleMoveFrame;
    QRadioButton* rbtnEnv_StyleMoveBoss;
    QGroupBox* gbxEnv_StyleResize;
    QRadioButton* rbtnEnv_StyleResizeFill;
    QRadioButton* rbtnEnv_StyleResizeFrame;
    QRadioButton* rbtnEnv_StyleResizeBoss;
    QCheckBox* cbxEnv_TrayIcon;
    QCheckBox* cbxEnv_AllWorkspaces;

    // "動作"
    QGroupBox* gbxEnv_Splash;
    QCheckBox* cbxEnv_Set_Splash;
    QGroupBox* pnlEnv_StyleColor;
    QCheckBox* cbxEnv_StyleColor;
    QCheckBox* cbxEnv_AutoDisp;
    QGroupBox* gbxEnv_PopUp;
    QCheckBox* cbxEnv_JtoE;
    QCheckBox* cbxEnv_ShortCut;
    QGroupBox* gbxEnv_Lock;
    QCheckBox* cbxEnv_LockDrag;
    QCheckBox* cbxEnv_LockResize;
    QCheckBox* cbxEnv_LockEdit;
    QCheckBox* cbxEnv_LockDelete;
    QCheckBox* cbxEnv_LockFont;
    QCheckBox* cbxEnv_LockColor;
    QCheckBox* cbxEnv_LockImage;
    QCheckBox* cbxEnv_LockBring;
    // Not a key of the settings file: ticked while the desktop's autostart entry exists.
    QCheckBox* cbxEnv_AutoStart;

    bool filling_ = false;
    bool pictureReported_ = false;  // while filling, a picture that failed is told only once
};
