#pragma once

#include <QObject>

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/known_file.h"
#include "records/data_file.h"
#include "records/identity_merge.h"
#include "records/note_record.h"

// One save of the data file with everything it needs, so that it can run away from the window's
// thread: nothing in it is shared but immutable texts and display lines.
struct SaveJob {
    // One piece of the text: ready, or a note's record still to be turned into text.
    struct Part {
        DataText::Piece text;
        std::optional<NoteRecord> record;
    };

    std::string path;
    std::vector<Part> parts;    // the count line first
    NoteIdentities identities;  // one state per record, and the tombstones
    // What the file holds as far as the store knows; nullopt when it does not know.
    std::optional<FileNotes> known;
    bool evenIfUnchanged = false;
    bool backup = false;
    // The file as last read or written, which a save must not replace once others changed it.
    KnownFile knownFile;
};

struct SaveOutcome {
    DataText text;           // every part as text, then the trailer, written or not
    FileNotes notes;         // what the text holds
    bool unchanged = false;  // the file already holds the text: nothing was written
    GuardedSave saved;
    KnownFile written;  // saved: what the file holds now
};

// The job's parts as text followed by the trailer, and the notes that text holds; on any thread.
DataText JobText(SaveJob& job, FileNotes* notes = nullptr);

// Turns the parts into text, compares its notes with what the file is known to hold and saves
// it unless they are the same (the notes' order is no change); on any thread.
SaveOutcome RunSave(SaveJob job);

// Runs one save at a time on a thread of its own. done() reaches the thread the worker lives
// in once the save has ended; the worker's end waits for a save under way, so that no rename
// comes after the program ended.
class SaveWorker : public QObject {
    Q_OBJECT

  public:
    explicit SaveWorker(QObject* parent = nullptr) : QObject(parent) {}
    ~SaveWorker() override;
    SaveWorker(const SaveWorker&) = delete;
    SaveWorker& operator=(const SaveWorker&) = delete;

    // Only while not busy.
    void Start(SaveJob job);
    // A save was started and its outcome not yet taken.
    bool busy() const { return thread_.joinable(); }
    // The save's outcome once it has ended, nullopt while it runs or when none was started.
    std::optional<SaveOutcome> TakeIfDone();
    // Waits for the save under way to end and gives its outcome.
    SaveOutcome Wait();

  signals:
    void done();

  private:
    std::thread thread_;
    std::atomic<bool> ended_ = false;
    SaveOutcome outcome_;
};
