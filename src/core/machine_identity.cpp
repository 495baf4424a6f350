#include "core/machine_identity.h"

#include <sys/random.h>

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
    std::string base = !xdgStateHome.empty() && xdgStateHome.front() == '/'
                           ? std::string(xdgStateHome)
                           : std::string(home) + "/.local/state";
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base + "/petariko/machine-id";
}

std::string MachineIdentityText(MachineId id) {
    std::string text;
    AppendHexWord(text, id);
    return text + "\n";
}

std::optional<MachineId> ParseMachineIdentity(std::string_view text) {
    if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    const std::optional<MachineId> id = ParseHexWord(text);
    // Zero stands for no machine in a version.
    return id == MachineId{0} ? std::nullopt : id;
}

Result<MachineId> LoadOrMakeMachineIdentity(const std::string& path) {
    const FileText file = ReadFileText(path, 64);
    if (file.outcome == LoadOutcome::kRead) {
        if (const std::optional<MachineId> id = ParseMachineIdentity(file.text)) {
            return *id;
        }
    }
    MachineId id = 0;
    while (id == 0) {
        id = RandomWord();
    }
    if (Status made = MakePrivateFolder(ExtractFilePath(path)); !made) {
        return Error{made.error()};
    }
    if (Status written = ReplaceFile(path, MachineIdentityText(id)); !written) {
        return Error{written.error()};
    }
    return id;
}
