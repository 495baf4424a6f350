#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "app/program_settings.h"

class NoteStore;
class QPainter;

// Shows the title picture, centred and disabled, so that clicks reach the window.
class TInfoImage : public QWidget {
  public:
    TInfoImage(QWidget* parent, QImage picture);
    const QImage& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

// The title window: splash at start-up and version window later, owner of the program's settings
// and of the notes' start-up load and exit save. Closing it ends the program.
class TfrmInfo : public QWidget {
    Q_OBJECT

  public:
    TfrmInfo();
    ~TfrmInfo() override;

    // tmrInfo1 has fired: a later show starts no timer.
    bool LoadBegun() const { return loadBegun_; }
    // The settings file turns the splash off.
    bool SplashOff() const { return splashOff_; }

    ProgramSettings& Settings() { return *settings_; }
    NoteStore& Store() { return *store_; }

    // The program's first show: the splash, or with the splash off only its timers. A window
    // parked beyond the screen's edge would be pulled in by a window manager, so it is not mapped.
    void ShowAtStart();

    // The version command: centred on the screen, shown in front, until it is clicked.
    void ShowVersion();

    // What ends the program once the notes are saved (by default, the event loop's exit).
    void SetEndProgram(std::function<void()> endProgram);

    void FormCreate();
    void FormShow();
    void tmrInfo1Timer();
    void tmrInfo2Timer();
    void FormPaint(QPainter& painter);
    void FormClick();
    bool FormCloseQuery();
    void AppDeactivate();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CentreOnScreen();
    void GiveKeyboardToTopNote();

    ProgramSettings* settings_;
    TInfoImage* imgInfo;
    QTimer* tmrInfo1;  // the start-up load
    QTimer* tmrInfo2;  // hides the splash
    NoteStore* store_;
    std::function<void()> endProgram_;
    bool loadBegun_ = false;
    bool splashOff_ = false;
    bool pressed_ = false;
    bool closing_ = false;
};

// The program's title window, set before its FormCreate runs.
extern TfrmInfo* frmInfo;
