#include "records/file_copies.h"

#include <algorithm>
#include <set>

CopyPlan PlanKeptCopy(const std::vector<KeptCopy>& existing, std::uint64_t newHash,
                      std::size_t max) {
    std::vector<const KeptCopy*> byAge;
    for (const KeptCopy& copy : existing) {
        byAge.push_back(&copy);
    }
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
    plan.keep = !held.contains(newHash) && max > 0;
    const std::size_t room = plan.keep ? max - 1 : max;
    for (std::size_t i = 0; i + room < distinct.size(); ++i) {
        plan.remove.push_back(distinct[i]->name);
    }
    return plan;
}

std::optional<std::uint64_t> DamagedCopyNumber(std::string_view name, std::string_view dataName) {
    const std::string prefix = std::string(dataName) + ".damaged-";
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 18 || digits.front() == '0') {
        return std::nullopt;
    }
    std::uint64_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

std::string NextDamagedCopyName(std::string_view dataName, const std::vector<std::string>& names) {
    std::uint64_t highest = 0;
    for (const std::string& name : names) {
        highest = std::max(highest, DamagedCopyNumber(name, dataName).value_or(0));
    }
    return std::string(dataName) + ".damaged-" + std::to_string(highest + 1);
}
