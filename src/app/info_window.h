#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "settings/option_flags.h"

class NoteStore;
class QPainter;

// A timer that carries a flag word, as the title window's timers do.
class TInfoTimer : public QTimer {
  public:
    using QTimer::QTimer;
    std::uint32_t Tag = 0;
};

// Shows the title picture, centred and disabled, so that clicks reach the window.
class TInfoImage : public QWidget {
  public:
    explicit TInfoImage(QWidget* parent);
    QImage Picture;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The title window: splash at start-up and version window later, holder of OptionFlags, and
// owner of the notes' start-up load and exit save. Closing it ends the program.
class TfrmInfo : public QWidget {
    Q_OBJECT

  public:
    static constexpr std::uint32_t kSplashOff = 0x0001;  // in tmrInfo2.Tag

    TfrmInfo();
    ~TfrmInfo() override;

    OptionFlags Tag = 0;
    TInfoImage* imgInfo;
    TInfoTimer* tmrInfo1;  // the start-up load; Tag 1 once it has begun
    TInfoTimer* tmrInfo2;  // hides the splash

    NoteStore& Store() { return *store_; }

    // The program's first show: the splash, or with the splash off only its timers. A window
    // parked beyond the screen's edge would be pulled in by a window manager, so it is not mapped.
    void ShowAtStart();

    // The version command: centred on the screen, shown in front, until it is clicked.
    void ShowVersion();

    // What ends the program once the notes are saved; tests put something else here.
    std::function<void()> EndProgram;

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

    NoteStore* store_;
    bool pressed_ = false;
    bool closing_ = false;
};

// The program's title window, set before its FormCreate runs.
extern TfrmInfo* frmInfo;
