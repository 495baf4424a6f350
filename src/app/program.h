#pragma once

#include <functional>

// The whole program: its files' folder, the application, the single-instance guard, the title
// window and the event loop. started runs once the title window is shown, before the loop.
int RunProgram(int argc, char** argv, const std::function<void()>& started = {});
