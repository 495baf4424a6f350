#pragma once

#include <QObject>
#include <QStringList>

class TfrmPostit;

// Files dropped on a note from the file manager: a bitmap becomes the note's picture, any other
// file its text. Watches the note's drag and drop events.
class NoteDrop : public QObject {
  public:
    explicit NoteDrop(TfrmPostit* note);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void WMDropFiles(const QStringList& paths);
    void TextDrop(const QString& path);
    void PictureDrop(const QString& path);

    TfrmPostit* note_;
};
