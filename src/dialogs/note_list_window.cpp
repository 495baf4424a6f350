/*
 * Lists notes and narrows them by a typed query. SetEntries sorts the notes, puts their texts into
 * a new snapshot and the notes into the model in the same order, then starts Search, so a row
 * number found in the snapshot is also a place in the model's entries. Search matches on a pool
 * thread, and its result comes back to the window's thread through a QFutureWatcher. Show then
 * drops it unless its generation is still the latest.
 */
#include "dialogs/note_list_window.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <string>

#include "dialogs/dialog_font.h"
#include "note_rules/note_search.h"
#include "platform/help_context.h"
#include "records/history_file.h"

namespace {

constexpr int kHelpContext = 160;
constexpr std::size_t kListedLength = 200;

// The view points into the string's own buffer and is valid only while that string lives
// unchanged; a temporary may be passed only if the result is used up in the same expression.
std::u16string_view Utf16(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

// The texts a search goes through, never changed once made: the search threads share them and
// fold them once, at the first query that needs them.
struct NoteListWindow::Snapshot {
    std::vector<QString> texts;
    std::once_flag foldOnce;
    std::vector<std::u16string> folded;

    // Searches for quickly typed queries can overlap on several threads. The first one folds, the
    // others wait in call_once, and after that all of them read the vector without a lock.
    const std::vector<std::u16string>& Folded() {
        std::call_once(foldOnce, [this] {
            folded.reserve(texts.size());
            for (const QString& text : texts) {
                folded.push_back(FoldForSearch(Utf16(text)));
            }
        });
        return folded;
    }
};

// The rows shown: each a place in the window's entries, with the line and colour it shows.
class NoteListModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    void SetEntries(std::vector<NoteListEntry> entries) {
        beginResetModel();
        entries_ = std::move(entries);
        // The listed lines are worked out once per list, because data() is asked again whenever a
        // row is drawn.
        lines_.clear();
        lines_.reserve(entries_.size());
        for (const NoteListEntry& entry : entries_) {
            lines_.push_back(NoteListWindow::ListedLineOf(entry.text));
        }
        rows_.resize(entries_.size());
        std::iota(rows_.begin(), rows_.end(), 0);
        endResetModel();
    }
    // The rows must be places in the current entries; nothing here checks them. Show keeps this
    // true by dropping results of older generations, which may refer to a longer list.
    void SetRows(std::vector<int> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<NoteListEntry>& Entries() const { return entries_; }
    // Goes from a shown row to its entry: with rows_ holding 4 and 7, row 1 gives entry 7, while
    // row 2, or the -1 of an invalid index, gives null. The pointer lasts only until the next
    // SetEntries.
    const NoteListEntry* EntryAt(int row) const {
        return row >= 0 && row < static_cast<int>(rows_.size()) ? &entries_[rows_[row]] : nullptr;
    }

    int rowCount(const QModelIndex& parent) const override {
        // In a flat list no row has children, so a valid parent has none to report.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const NoteListEntry* entry = EntryAt(index.row());
        if (entry == nullptr) {
            return {};
        }
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return lines_[rows_[index.row()]];
        }
        if (role == Qt::DecorationRole) {
            // The standard item delegate draws a colour given for this role as a small swatch
            // beside the text.
            return entry->color;
        }
        return {};
    }

  private:
    std::vector<NoteListEntry> entries_;
    std::vector<QString> lines_;
    std::vector<int> rows_;
};

NoteListWindow::NoteListWindow(std::vector<NoteListEntry> entries, BringToFront bring, bool english,
                               QWidget* parent)
    : QDialog(parent), bring_(std::move(bring)) {
    setObjectName(QStringLiteral("frmNoteList"));
    setWindowTitle(english ? QStringLiteral("Note List") : QStringLiteral("メモの一覧"));
    SetHelpContext(this, kHelpContext);
    setFont(DialogFont());
    resize(360, 420);

    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setPlaceholderText(english ? QStringLiteral("Search") : QStringLiteral("検索"));
    edtSearch->setAccessibleName(english ? QStringLiteral("Search") : QStringLiteral("検索"));
    edtSearch->setClearButtonEnabled(true);
    lstNotes = new QListView(this);
    lstNotes->setObjectName(QStringLiteral("lstNotes"));
    lstNotes->setAccessibleName(windowTitle());
    // Lets the view measure one row and use its size for the rest, instead of measuring each in a
    // long list.
    lstNotes->setUniformItemSizes(true);
    lstNotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstNotes->setSelectionMode(QAbstractItemView::SingleSelection);
    model_ = new NoteListModel(this);
    lstNotes->setModel(model_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edtSearch);
    layout->addWidget(lstNotes);

    edtSearch->installEventFilter(this);
    lstNotes->installEventFilter(this);
    connect(edtSearch, &QLineEdit::textChanged, this, &NoteListWindow::Search);
    connect(lstNotes, &QListView::doubleClicked, this, &NoteListWindow::BringCurrent);
    // Comes last because it fills the model and runs a search, which reads the search field and
    // selects in the list.
    SetEntries(std::move(entries));
}

NoteListWindow::~NoteListWindow() {
    if (watcher_ != nullptr) {
        // The search goes on alone, over its own share of the snapshot.
        watcher_->disconnect(this);
    }
}

void NoteListWindow::SetEntries(std::vector<NoteListEntry> entries) {
    // Newest change first; notes of equal age keep the order they came in (the one used last
    // first).
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.lastChange > b.lastChange; });
    // A new snapshot rather than a refill of the old one: a search still running on another thread
    // goes on reading the old one, which its shared pointer keeps alive.
    snapshot_ = std::make_shared<Snapshot>();
    snapshot_->texts.reserve(entries.size());
    for (const NoteListEntry& entry : entries) {
        snapshot_->texts.push_back(entry.text);
    }
    model_->SetEntries(std::move(entries));
    Search();
}

void NoteListWindow::Search() {
    // Every call takes a new number, also when only the notes changed. The constructor's search is
    // 1, typing "a" makes 2 and "ab" makes 3; if 2 finishes after 3 was started, Show drops it, in
    // whatever order they end.
    const std::uint64_t generation = ++queryGeneration_;
    const std::u16string query = FoldForSearch(Utf16(edtSearch->text()));
    // Without a query there is nothing to match, so all rows are shown before Search returns and
    // no thread is used.
    if (query.empty()) {
        NoteListFilter all{generation, {}};
        all.rows.resize(model_->Entries().size());
        std::iota(all.rows.begin(), all.rows.end(), 0);
        Show(std::move(all));
        return;
    }
    auto* watcher = new QFutureWatcher<NoteListFilter>(this);
    connect(watcher, &QFutureWatcher<NoteListFilter>::finished, this, [this, watcher] {
        // An overtaken watcher must not clear the pointer to the newer one.
        if (watcher == watcher_) {
            watcher_ = nullptr;
        }
        Show(watcher->result());
        // Deferred, since the watcher is still emitting the signal that runs this handler.
        watcher->deleteLater();
    });
    watcher_ = watcher;
    // Set only after finished is connected, so that a search ending at once is not missed. The
    // task captures its own share of the snapshot and nothing of the window, which may be gone
    // before it ends.
    watcher->setFuture(QtConcurrent::run([snapshot = snapshot_, query, generation] {
        NoteListFilter filter{generation, {}};
        const std::vector<std::u16string>& folded = snapshot->Folded();
        for (std::size_t i = 0; i < folded.size(); ++i) {
            if (FoldedTextHolds(folded[i], query)) {
                filter.rows.push_back(static_cast<int>(i));
            }
        }
        return filter;
    }));
}

void NoteListWindow::Show(NoteListFilter filter) {
    // A query typed since has its own search on the way: this one's rows are stale.
    if (filter.generation != queryGeneration_) {
        return;
    }
    shownGeneration_ = filter.generation;
    model_->SetRows(std::move(filter.rows));
    // The reset in SetRows cleared the current row. Choosing the first match lets Enter work
    // straight from the search field; with no match there is no current row and BringCurrent does
    // nothing.
    if (model_->rowCount({}) > 0) {
        lstNotes->setCurrentIndex(model_->index(0));
    }
    emit filtered();
}

QString NoteListWindow::ListedLineOf(const QString& text) {
    const std::u16string_view line = ListedLine(Utf16(text), kListedLength);
    if (line.empty()) {
        return QString::fromUtf8(kNoTextCaption);
    }
    return QString(reinterpret_cast<const QChar*>(line.data()),
                   static_cast<qsizetype>(line.size()));
}

void NoteListWindow::BringCurrent() {
    const NoteListEntry* entry = model_->EntryAt(lstNotes->currentIndex().row());
    // The note may have been deleted while it was listed; the list then stays open.
    if (entry == nullptr || entry->note.isNull()) {
        return;
    }
    // The pointer and the callback are copied out, and the timer hangs on qApp, so the call still
    // happens if the window is destroyed after closing. The QPointer turns null if the note goes
    // first.
    const QPointer<QWidget> note = entry->note;
    close();
    // After the keyboard has gone back to the window the list was opened from, as for any window
    // that closes: the note chosen takes it from there.
    QTimer::singleShot(0, qApp, [note, bring = bring_] {
        if (!note.isNull()) {
            bring(note.data());
        }
    });
}

bool NoteListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            BringCurrent();
            // The key stops here, so that neither the dialog nor the list acts on Enter a second
            // time.
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Only keys from the search field are forwarded. The copy passes this filter again
            // with lstNotes as its target and falls through to the view, so it cannot loop.
            if (watched == edtSearch) {
                // The arrows move in the list while the search field keeps the keyboard.
                QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
                QApplication::sendEvent(lstNotes, &copy);
                return true;
            }
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}
