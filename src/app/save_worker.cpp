#include "app/save_worker.h"

#include <utility>

SaveOutcome RunSave(SaveJob job) {
    SaveOutcome outcome;
    for (SaveJob::Part& part : job.parts) {
        if (!part.text) {
            std::string text;
            part.record->AppendTo(text);
            part.text = std::make_shared<const std::string>(std::move(text));
            part.record.reset();
        }
        outcome.text.Append(std::move(part.text));
    }
    if (!job.evenIfUnchanged && job.known && outcome.text == *job.known) {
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
    thread_ = std::thread([this, job = std::move(job)]() mutable {
        outcome_ = RunSave(std::move(job));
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
