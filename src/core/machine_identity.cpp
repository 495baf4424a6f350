/*
 * Keeps a random nonzero id for each host name in a small text file in the user's state folder.
 * LoadOrMakeMachineIdentity reads and parses that file and returns the id stored for the host;
 * only when there is none does it choose one and rewrite the whole file. ParseMachineIdentities
 * and MachineIdentitiesText must agree on the format: an id, a space and the host on a line, or a
 * bare id that belongs to no host yet.
 */
#include "core/machine_identity.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "core/environment.h"
#include "core/file_access.h"
#include "core/file_names.h"
#include "core/hex_words.h"

namespace {

std::uint64_t RandomWord() {
    std::uint64_t word = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&word);
    std::size_t got = 0;
    while (got < sizeof word) {
        // May deliver fewer bytes than asked or be interrupted by a signal, so the loop goes on
        // from what it has got.
        const ssize_t n = ::getrandom(bytes + got, sizeof word - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            // No getrandom (an old kernel): the library's device source still draws from the
            // system.
            std::random_device device;
            return (std::uint64_t{device()} << 32) ^ device();
        }
    }
    return word;
}

}  // namespace

RandomBits128 NewRandomBits128() {
    return {RandomWord(), RandomWord()};
}

std::string MachineIdentityPath(std::string_view xdgStateHome, std::string_view home) {
    // A relative $XDG_STATE_HOME counts as unset, since it would change meaning with the working
    // directory.
    std::string base = !xdgStateHome.empty() && xdgStateHome.front() == '/'
                           ? std::string(xdgStateHome)
                           : std::string(home) + "/.local/state";
    // "/var/state//" gives "/var/state/petariko/machine-id"; a lone "/" is kept.
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base + "/petariko/machine-id";
}

std::optional<MachineId> ParseMachineIdentity(std::string_view line) {
    const std::optional<MachineId> id = ParseHexWord(line);
    // Zero stands for no machine in a version.
    return id == MachineId{0} ? std::nullopt : id;
}

MachineIdentities ParseMachineIdentities(std::string_view text) {
    MachineIdentities identities;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t space = line.find(' ');
        const std::optional<MachineId> id = ParseMachineIdentity(line.substr(0, space));
        // A malformed line is skipped without giving up the others, and is gone after the next
        // rewrite.
        if (!id) {
            continue;
        }
        if (space == std::string_view::npos) {
            // The first bare id wins; later ones are dropped.
            identities.unnamed = identities.unnamed.value_or(*id);
        } else {
            // Split at the first space only, so a host name may itself contain spaces.
            identities.hosts.emplace_back(*id, std::string(line.substr(space + 1)));
        }
    }
    return identities;
}

std::string MachineIdentitiesText(const MachineIdentities& identities) {
    std::string text;
    for (const auto& [id, host] : identities.hosts) {
        AppendHexWord(text, id);
        // The space is written even for an empty host name, which keeps that line from being read
        // back as a bare id.
        text += ' ' + host + '\n';
    }
    if (identities.unnamed) {
        AppendHexWord(text, *identities.unnamed);
        text += '\n';
    }
    return text;
}

std::string ThisHostName() {
    // One byte is held back so that a truncated name still ends in a zero.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    std::string host(name);
    // One line a host: a name is never allowed to break it.
    std::erase_if(host, [](char c) { return c == '\n' || c == '\r'; });
    return host;
}

Result<MachineId> LoadOrMakeMachineIdentity(const std::string& path, std::string_view host) {
    constexpr std::size_t kMaxHosts = 64;
    const FileText file = ReadFileText(path, 64 * 1024);
    MachineIdentities identities;
    if (file.outcome == LoadOutcome::kRead) {
        identities = ParseMachineIdentities(file.text);
    }
    for (const auto& [id, name] : identities.hosts) {
        if (name == host) {
            return id;
        }
    }
    // The first host without an entry takes over the bare id; clearing it makes the next such host
    // draw its own.
    MachineId id = identities.unnamed.value_or(0);
    identities.unnamed.reset();
    while (id == 0) {
        id = RandomWord();
    }
    identities.hosts.emplace_back(id, std::string(host));
    if (identities.hosts.size() > kMaxHosts) {
        // New hosts are appended, so the front is the oldest entry: a 65th host pushes out the
        // first.
        identities.hosts.erase(identities.hosts.begin());
    }
    // The folder must exist first, because ReplaceFile puts its temporary file there.
    if (Status made = MakePrivateFolder(ExtractFilePath(path)); !made) {
        return Error{made.error()};
    }
    // A new id is returned only once it is stored; otherwise the next start would choose a
    // different one.
    if (Status written = ReplaceFile(path, MachineIdentitiesText(identities)); !written) {
        return Error{written.error()};
    }
    return id;
}
