#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

// 128 random bits from the system's generator, for identities no two machines share.
struct RandomBits128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};
RandomBits128 NewRandomBits128();

// This machine's identity in the version vectors of notes: random, kept in the user's state
// folder, so a synced folder or a copied home never gives two machines the same one.
using MachineId = std::uint64_t;

// $XDG_STATE_HOME/petariko/machine-id, or ~/.local/state/petariko/machine-id when that is unset
// or relative.
std::string MachineIdentityPath(std::string_view xdgStateHome, std::string_view home);

// The file holds one line: 16 lowercase hex digits, not all zero.
std::string MachineIdentityText(MachineId id);
std::optional<MachineId> ParseMachineIdentity(std::string_view text);

// The identity kept at path; a missing or unreadable one is replaced by a new random identity,
// written (readable by the user only) before it is given.
Result<MachineId> LoadOrMakeMachineIdentity(const std::string& path);
