/*
 * Turns a save job into the data file's text and writes it on a separate thread. Start hands the
 * job over, the thread runs RunSave and queues done, and the owner collects the outcome through
 * TakeIfDone or Wait, which joins the thread and so ends busy().
 */
#include "app/save_worker.h"

#include <cstdint>
#include <utility>

#include "records/data_trailer.h"

DataText JobText(SaveJob& job, FileNotes* notes) {
    DataText text;
    std::vector<std::uint64_t> hashes;
    hashes.reserve(job.parts.size());
    for (SaveJob::Part& part : job.parts) {
        if (!part.text) {
            std::string made;
            AppendNoteRecord(made, *part.record);
            part.text = std::make_shared<const std::string>(std::move(made));
            part.record.reset();
        }
        // The count line first.
        if (text.pieceList().size() > 0) {
            // The count line has no hash: three parts, the count line and two records, give two
            // hashes.
            hashes.push_back(RecordTextHash(*part.text));
        }
        // The piece is moved out and its record is already gone, so a job can be turned into text
        // only once.
        text.Append(std::move(part.text));
    }
    text.Append(TrailerText(hashes, job.identities));
    if (notes != nullptr) {
        *notes = FileNotesOf(hashes, job.identities);
    }
    return text;
}

SaveOutcome RunSave(SaveJob job) {
    SaveOutcome outcome;
    outcome.text = JobText(job, &outcome.notes);
    if (!job.evenIfUnchanged && job.known && NothingToWrite(*job.known, outcome.notes)) {
        outcome.unchanged = true;
        return outcome;
    }
    outcome.saved = SaveDataFileTextIfAsKnown(job.path, outcome.text, job.backup,
                                              [&] { return job.knownFile.IsStillAt(job.path); });
    if (outcome.saved.status) {
        outcome.written = KnownFile::Of(job.path, outcome.text.Views(), outcome.saved.stamp);
    }
    return outcome;
}

SaveWorker::~SaveWorker() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void SaveWorker::Start(SaveJob job) {
    ended_ = false;
    // Assigning over a thread not yet joined would terminate the program, so the previous outcome
    // must be taken first.
    thread_ = std::thread([this, job = std::move(job)]() mutable {
        outcome_ = RunSave(std::move(job));
        // Set before done is queued, or a slot calling TakeIfDone could still get nullopt.
        ended_ = true;
        QMetaObject::invokeMethod(this, &SaveWorker::done, Qt::QueuedConnection);
    });
}

std::optional<SaveOutcome> SaveWorker::TakeIfDone() {
    if (!thread_.joinable() || !ended_) {
        return std::nullopt;
    }
    return Wait();
}

SaveOutcome SaveWorker::Wait() {
    thread_.join();
    return std::exchange(outcome_, SaveOutcome{});
}
