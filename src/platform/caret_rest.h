#pragma once

#include <QObject>
#include <QTimer>

// The caret stops blinking after some seconds without a key or a click, as the desktop's own
// editors do, and blinks again at the next one: an idle program with a note that has the
// keyboard does not wake twice a second for it. One per application.
class CaretRest : public QObject {
  public:
    static constexpr int kRestMs = 10000;

    explicit CaretRest(int restMs = kRestMs);
    ~CaretRest() override;
    CaretRest(const CaretRest&) = delete;
    CaretRest& operator=(const CaretRest&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Rest();
    void Wake();

    const int flashTime_;
    QTimer rest_;
    bool resting_ = false;
};
