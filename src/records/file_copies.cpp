/*
 * Decides which kept copies of a data file stay and what new ones are called, working on lists the
 * caller passes in and touching no file itself. PlanKeptCopy only returns a plan, which the caller
 * carries out. The naming functions build a name from the same prefix that their parsing
 * counterparts match, so a number given out is found again on the next call.
 */
#include "records/file_copies.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/number_fields.h"

CopyPlan PlanKeptCopy(const std::vector<KeptCopy>& existing, std::uint64_t newHash,
                      std::size_t max) {
    std::vector<const KeptCopy*> byAge;
    for (const KeptCopy& copy : existing) {
        byAge.push_back(&copy);
    }
    // Stable, so copies of equal age keep their order in existing and the earlier listed one
    // counts as older.
    std::stable_sort(byAge.begin(), byAge.end(),
                     [](const KeptCopy* a, const KeptCopy* b) { return a->age < b->age; });
    CopyPlan plan;
    // Of equal contents the oldest stays.
    std::set<std::uint64_t> held;
    std::vector<const KeptCopy*> distinct;
    for (const KeptCopy* copy : byAge) {
        if (held.insert(copy->hash).second) {
            distinct.push_back(copy);
        } else {
            plan.remove.push_back(copy->name);
        }
    }
    // The max > 0 test also keeps max - 1 below from wrapping around.
    plan.keep = !held.contains(newHash) && max > 0;
    const std::size_t room = plan.keep ? max - 1 : max;
    // Drops from the oldest end until the new copy fits: with max 5, five distinct copies and new
    // content, room is 4 and only distinct[0] goes. Adding room to i, not subtracting it from the
    // size, avoids unsigned wraparound when there are fewer copies than room.
    for (std::size_t i = 0; i + room < distinct.size(); ++i) {
        plan.remove.push_back(distinct[i]->name);
    }
    return plan;
}

namespace {

// Copies are numbered from 1.
std::optional<std::uint64_t> NumberOf(std::string_view digits) {
    const std::optional<std::uint64_t> n = ParseDecimal(digits);
    return n && *n != 0 ? n : std::nullopt;
}

std::pair<std::string_view, std::string_view> StemAndExt(std::string_view dataName) {
    const std::size_t dot = dataName.rfind('.');
    // A name whose only dot comes first, such as ".notes", is all stem.
    if (dot == std::string_view::npos || dot == 0) {
        return {dataName, {}};
    }
    return {dataName.substr(0, dot), dataName.substr(dot)};
}

}  // namespace

std::optional<std::uint64_t> DamagedCopyNumber(std::string_view name, std::string_view dataName) {
    const std::string prefix = std::string(dataName) + ".damaged-";
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    return NumberOf(name.substr(prefix.size()));
}

std::optional<std::uint64_t> OutsideCopyNumber(std::string_view name, std::string_view dataName) {
    const auto [stem, ext] = StemAndExt(dataName);
    const std::string prefix = std::string(stem) + ".outside-";
    // The length test keeps prefix and extension from overlapping, and the subtraction below from
    // wrapping. For "notes.txt", "notes.outside-12.txt" leaves "12".
    if (name.size() < prefix.size() + ext.size() || !name.starts_with(prefix) ||
        !name.ends_with(ext)) {
        return std::nullopt;
    }
    return NumberOf(name.substr(prefix.size(), name.size() - prefix.size() - ext.size()));
}

bool IsOutsideCopyName(std::string_view name, std::string_view dataName) {
    return OutsideCopyNumber(name, dataName).has_value();
}

std::string NextOutsideCopyName(std::string_view dataName, const std::vector<std::string>& names) {
    std::uint64_t highest = 0;
    for (const std::string& name : names) {
        // Other names count as 0, so numbering starts at 1; gaps are not refilled: 1 and 3 give 4.
        highest = std::max(highest, OutsideCopyNumber(name, dataName).value_or(0));
    }
    const auto [stem, ext] = StemAndExt(dataName);
    return std::string(stem) + ".outside-" + std::to_string(highest + 1) + std::string(ext);
}

std::string NextDamagedCopyName(std::string_view dataName, const std::vector<std::string>& names) {
    std::uint64_t highest = 0;
    for (const std::string& name : names) {
        highest = std::max(highest, DamagedCopyNumber(name, dataName).value_or(0));
    }
    return std::string(dataName) + ".damaged-" + std::to_string(highest + 1);
}
