#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QListView;
template <typename T>
class QFutureWatcher;
class NoteListModel;

// One note as the list shows it; the text is the note's own, shared, never copied.
struct NoteListEntry {
    QPointer<QWidget> note;
    QString text;
    QColor color;
    std::int64_t lastChange = 0;  // larger is newer; 0 for a note not changed in this run
};

// The rows a query leaves, as places in the window's entries.
struct NoteListFilter {
    std::uint64_t generation = 0;
    std::vector<int> rows;
};

// メモの一覧: every note by its first line with its colour, newest change first, and a search
// field that filters as the user types. The search runs off the window's thread over a snapshot
// of the texts; the latest query wins. Enter brings the chosen note to the front through the
// callback, Escape closes.
class NoteListWindow : public QDialog {
    Q_OBJECT
  public:
    using BringToFront = std::function<void(QWidget* note)>;

    NoteListWindow(std::vector<NoteListEntry> entries, BringToFront bring, bool english,
                   QWidget* parent = nullptr);
    ~NoteListWindow() override;

    // A fresh list of the notes; the query stays and is searched again.
    void SetEntries(std::vector<NoteListEntry> entries);
    // Whether the rows shown are those of the query in the search field.
    bool UpToDate() const { return shownGeneration_ == queryGeneration_; }
    // Brings the note of the current row to the front and closes the list.
    void BringCurrent();
    // What the list shows of a note's text: its first line that is not empty, or the caption of
    // a note without text.
    static QString ListedLineOf(const QString& text);

  signals:
    // The rows of the latest query are shown.
    void filtered();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Snapshot;

    void Search();
    void Show(NoteListFilter filter);

    BringToFront bring_;
    std::shared_ptr<Snapshot> snapshot_;
    QLineEdit* edtSearch;
    QListView* lstNotes;
    NoteListModel* model_;
    QFutureWatcher<NoteListFilter>* watcher_ = nullptr;
    std::uint64_t queryGeneration_ = 0;
    std::uint64_t shownGeneration_ = 0;
};
