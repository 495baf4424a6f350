#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Copies kept beside the data file (".damaged-N" of files that did not read, ".merged" conflict
// copies): a few, each of its own content.
inline constexpr std::size_t kMaxKeptCopies = 5;

struct KeptCopy {
    std::string name;
    std::uint64_t hash = 0;  // of its bytes
    std::uint64_t age = 0;   // lower is older: the number of a ".damaged-N", the time of a rename
};

struct CopyPlan {
    bool keep = false;                // the new content is not kept yet
    std::vector<std::string> remove;  // copies to remove first: repeated contents, then the oldest
};

// What keeping a new copy of content newHash beside existing ones takes, so that at most max stay
// and no two hold the same content.
CopyPlan PlanKeptCopy(const std::vector<KeptCopy>& existing, std::uint64_t newHash,
                      std::size_t max = kMaxKeptCopies);

// N of a name "<dataName>.damaged-N" (N from 1, no leading zero), none for any other name.
std::optional<std::uint64_t> DamagedCopyNumber(std::string_view name, std::string_view dataName);
// The name for the next damaged copy: one number past the highest in use, so the numbers tell
// the copies' age.
std::string NextDamagedCopyName(std::string_view dataName, const std::vector<std::string>& names);

// A file that another writer put in place of the data file at the moment of a save, which the
// save took out of place: "<stem>.outside-N<ext>" beside "<stem><ext>", merged as a conflict
// copy is.
std::optional<std::uint64_t> OutsideCopyNumber(std::string_view name, std::string_view dataName);
bool IsOutsideCopyName(std::string_view name, std::string_view dataName);
// One number past the highest outside copy among names.
std::string NextOutsideCopyName(std::string_view dataName, const std::vector<std::string>& names);
