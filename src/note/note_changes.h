#pragma once

#include <QObject>

// Tells the note store that something a record keeps has changed on some note, or that a note
// was made or peeled off.
class NoteChanges : public QObject {
    Q_OBJECT
  public:
    static NoteChanges& instance();
    void notify() { emit changed(); }

  signals:
    void changed();

  private:
    NoteChanges() = default;
};
