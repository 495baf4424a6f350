#include "app/save_worker.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

#include "core/file_access.h"
#include "support/modal.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"

namespace {

class SaveWorkerTest : public ::testing::Test {
  protected:
    // A job of the file's whole text as one piece; known: the store takes the file to hold it.
    SaveJob JobOf(bool known) const {
        SaveJob job;
        job.path = path;
        job.parts.push_back({std::make_shared<const std::string>(text), std::nullopt});
        if (known) {
            SaveJob asWritten = job;
            FileNotes notes;
            JobText(asWritten, &notes);
            job.known = notes;
        }
        job.knownFile = KnownFile::Of(path, std::nullopt, std::nullopt);
        return job;
    }

    // The file a save of the job writes: its parts, then the trailer.
    std::string Written() const {
        SaveJob job = JobOf(false);
        return JobText(job).Joined();
    }

    TempFolder folder;
    const std::string path = folder.File("petariko.dat");
    const std::string text = DataFileText({SampleRecord({"note"}, 10, 20)});
};

// An autosave skips a text the file is known to hold; the save command writes it all the same,
// so a file removed behind the program's back comes back.
TEST_F(SaveWorkerTest, AnExplicitSaveOfAnUnchangedTextWritesTheRemovedFileAgain) {
    ASSERT_FALSE(std::filesystem::exists(path));
    const SaveOutcome skipped = RunSave(JobOf(true));
    EXPECT_TRUE(skipped.unchanged);
    EXPECT_FALSE(std::filesystem::exists(path));

    SaveJob explicitSave = JobOf(true);
    explicitSave.evenIfUnchanged = true;
    const SaveOutcome saved = RunSave(std::move(explicitSave));
    EXPECT_FALSE(saved.unchanged);
    EXPECT_TRUE(saved.saved.status);
    EXPECT_EQ(ReadBytes(path), Written());
}

// The window's thread asks whether the save has ended; it must never wait for it.
TEST_F(SaveWorkerTest, TakeIfDoneGivesNothingWhileTheSaveRuns) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    bool writing = false;
    SetFaultHookForTests([&](SystemCall call) {
        if (call == SystemCall::kWrite) {
            std::unique_lock lock(mutex);
            writing = true;
            // Bounded, so that a TakeIfDone that waits for the save fails instead of hanging.
            released.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
        }
        return 0;
    });
    SaveWorker worker;
    worker.Start(JobOf(false));
    ASSERT_TRUE(WaitUntil([&] {
        const std::lock_guard lock(mutex);
        return writing;
    }));
    EXPECT_TRUE(worker.busy());
    EXPECT_FALSE(worker.TakeIfDone().has_value());
    {
        const std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    std::optional<SaveOutcome> outcome;
    EXPECT_TRUE(WaitUntil([&] { return (outcome = worker.TakeIfDone()).has_value(); }));
    SetFaultHookForTests({});
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->saved.status);
    EXPECT_FALSE(worker.busy());
    EXPECT_EQ(ReadBytes(path), Written());
}

}  // namespace
