#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"

// 128 random bits from the system's generator, for identities no two machines share.
struct RandomBits128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};
RandomBits128 NewRandomBits128();

// This machine's identity in the version vectors of notes: random, kept in the user's state
// folder, so a synced folder never gives two machines the same one; and kept for each host name,
// so a home folder shared by several machines (a network home) or copied to another one does not
// either.
using MachineId = std::uint64_t;

// $XDG_STATE_HOME/petariko/machine-id, or ~/.local/state/petariko/machine-id when that is unset
// or relative.
std::string MachineIdentityPath(std::string_view xdgStateHome, std::string_view home);

// The file holds one line a host: 16 lowercase hex digits, not all zero, a space and the host
// name. A line of the digits alone, as an earlier version wrote it, is the identity of whichever
// host finds it first.
struct MachineIdentities {
    std::vector<std::pair<MachineId, std::string>> hosts;
    std::optional<MachineId> unnamed;
};
std::string MachineIdentitiesText(const MachineIdentities& identities);
MachineIdentities ParseMachineIdentities(std::string_view text);
std::optional<MachineId> ParseMachineIdentity(std::string_view line);

// This host's name, as the system gives it; empty where it gives none.
std::string ThisHostName();

// The identity kept at path for host; a missing one is made (a new random identity, the file
// written readable by the user only) before it is given.
Result<MachineId> LoadOrMakeMachineIdentity(const std::string& path, std::string_view host);
