#pragma once

#include <QComboBox>
#include <QStringList>

// The history dialog's list of kept notes: fast with thousands of entries, and opened at the
// most recently kept one while nothing is selected.
class TLogSelect : public QComboBox {
    Q_OBJECT
  public:
    explicit TLogSelect(QWidget* parent);

    // Replaces the list by captions, in order, with nothing selected.
    void SetCaptions(const QStringList& captions);
    void showPopup() override;
};
