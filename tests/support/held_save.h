#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "core/file_access.h"

// Holds the safe replacement at one of its system calls until released, on whatever thread the
// save runs, so that a test can act while a save is under way. Released at the latest when it
// goes, so that a failing test does not leave a save waiting for ever.
class HeldSave {
  public:
    explicit HeldSave(SystemCall at) {
        SetFaultHookForTests([this, at](SystemCall call) {
            if (call == at && holding_) {
                reached_ = true;
                while (holding_) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            return 0;
        });
    }
    ~HeldSave() {
        Release();
        SetFaultHookForTests({});
    }
    HeldSave(const HeldSave&) = delete;
    HeldSave& operator=(const HeldSave&) = delete;

    // A save is being held.
    bool reached() const { return reached_; }
    void Release() { holding_ = false; }

  private:
    std::atomic<bool> holding_ = true;
    std::atomic<bool> reached_ = false;
};
