#pragma once

// Window captions by which the program tells its windows apart.
namespace captions {
inline constexpr const char* kApplication = "ペタリコ for Windows";
// A note's caption: the application caption with one trailing blank.
inline constexpr const char* kNote = "ペタリコ for Windows ";
}  // namespace captions
