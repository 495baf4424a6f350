#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// A small note in the corner of the screen that tells something without taking the keyboard:
// it never activates, accepts no focus, and closes by itself after a while or at its button.
class NoticeWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kShownMs = 8000;

    explicit NoticeWindow(QWidget* parent = nullptr);

    // Shows text, in place of what was shown before, for another while.
    void Tell(const QString& text);
    QString Text() const;

  private:
    void PlaceInTheCorner();

    QLabel* text_;
    QTimer closing_;
};
