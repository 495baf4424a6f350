#pragma once

#include <vector>

#include "platform/application.h"

// Stands in for the help window: records every help request the program makes, and puts back
// whatever was attached before when it goes.
class HelpRecorder {
  public:
    HelpRecorder()
        : previous_(Application::instance().SetOnHelp(
              [this](const Application::HelpRequest& request) { requests_.push_back(request); })) {}
    ~HelpRecorder() { Application::instance().SetOnHelp(std::move(previous_)); }
    HelpRecorder(const HelpRecorder&) = delete;
    HelpRecorder& operator=(const HelpRecorder&) = delete;

    const std::vector<Application::HelpRequest>& requests() const { return requests_; }
    void clear() { requests_.clear(); }

  private:
    Application::HelpHandler previous_;
    std::vector<Application::HelpRequest> requests_;
};
