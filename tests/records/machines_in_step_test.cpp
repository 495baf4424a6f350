// Machines that type while a sync service carries their data files back and forth: each run
// interleaves keys, saves, syncs and merges at random (seeded), then lets everything settle, and
// checks what a user would: every machine shows the same notes, no typed token is missing, and
// one conflict gives one extra note however many conflict copies carried it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "records/identity_merge.h"
#include "support/sample_records.h"

namespace {

// The data file in one machine's folder, with the version the sync service gives it.
struct Folder {
    NoteSide file;
    VersionVector fileVersion;
    std::set<int> copies;  // conflict copies the service left here
};

struct Machine {
    MachineId id = 0;
    NoteSide screen;
    std::optional<std::size_t> editing;  // the note whose editor has the keyboard
    Folder folder;
    VersionVector known;   // the file version this machine last read or wrote
    std::set<int> merged;  // conflict copies taken in
    bool unsaved = false;
    std::vector<std::string> typed;
};

std::string TextOf(const VersionedNote& note) {
    std::string text;
    for (const std::string& line : note.record.lines) {
        text += line;
    }
    return text;
}

class World {
  public:
    World(std::size_t machines, const std::vector<std::string>& texts, unsigned seed)
        : random_(seed) {
        NoteSide start;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const NoteRecord record = SampleRecord({texts[i]}, int(100 * i), 10);
            start.notes.push_back({record, {DerivedNoteId("start", {i}), {}, {}}});
        }
        for (std::size_t m = 0; m < machines; ++m) {
            Machine machine;
            machine.id = 0x100 + m;
            machine.screen = start;
            machine.folder.file = start;
            machines_.push_back(std::move(machine));
        }
    }

    Machine& operator[](std::size_t m) { return machines_[m]; }
    std::size_t size() const { return machines_.size(); }

    void Focus(std::size_t m, const std::string& text) {
        Machine& machine = machines_[m];
        for (std::size_t i = 0; i < machine.screen.notes.size(); ++i) {
            if (TextOf(machine.screen.notes[i]).starts_with(text)) {
                machine.editing = i;
            }
        }
    }

    void Type(std::size_t m) {
        Machine& machine = machines_[m];
        if (!machine.editing) {
            return;
        }
        const std::string token =
            "<" + std::to_string(m) + ":" + std::to_string(machine.typed.size()) + ">";
        machine.typed.push_back(token);
        VersionedNote& note = machine.screen.notes[*machine.editing];
        const VersionedNote before = note;
        note.record.lines.back() += token;
        VersionUserChange(before, note, machine.id);
        machine.unsaved = true;
    }

    void Save(std::size_t m) {
        Machine& machine = machines_[m];
        if (!machine.unsaved) {
            return;
        }
        machine.unsaved = false;
        machine.folder.file = machine.screen;
        machine.folder.fileVersion.Bump(machine.id);
        machine.known = machine.folder.fileVersion;
        // The copies taken in are in the file now: put aside.
        for (const int copy : machine.merged) {
            machine.folder.copies.erase(copy);
        }
    }

    // The service brings two folders in step; files changed on both sides leave the loser as a
    // conflict copy in both.
    void Sync(std::size_t a, std::size_t b) {
        Folder& x = machines_[a].folder;
        Folder& y = machines_[b].folder;
        for (const int copy : x.copies) {
            if (!machines_[b].merged.contains(copy)) {
                y.copies.insert(copy);
            }
        }
        for (const int copy : y.copies) {
            if (!machines_[a].merged.contains(copy)) {
                x.copies.insert(copy);
            }
        }
        switch (CompareVersions(x.fileVersion, y.fileVersion)) {
            case Causality::kSame:
                return;
            case Causality::kNewer:
                y.file = x.file;
                y.fileVersion = x.fileVersion;
                return;
            case Causality::kOlder:
                x.file = y.file;
                x.fileVersion = y.fileVersion;
                return;
            case Causality::kConcurrent: {
                const bool xWins = std::uniform_int_distribution<int>(0, 1)(random_) == 0;
                copies_.push_back(xWins ? y.file : x.file);
                const int copy = int(copies_.size()) - 1;
                x.copies.insert(copy);
                y.copies.insert(copy);
                const Folder& winner = xWins ? x : y;
                const NoteSide file = winner.file;
                const VersionVector version = VersionVector::Join(x.fileVersion, y.fileVersion);
                x.file = y.file = file;
                x.fileVersion = y.fileVersion = version;
                return;
            }
        }
    }

    // The machine takes in its folder's file and conflict copies, as the program does when the
    // file changes.
    void TakeIn(std::size_t m) {
        Machine& machine = machines_[m];
        if (machine.known != machine.folder.fileVersion) {
            machine.known = machine.folder.fileVersion;
            if (Merge(machine, machine.folder.file)) {
                machine.unsaved = true;
            }
        }
        for (const int copy : machine.folder.copies) {
            if (!machine.merged.contains(copy)) {
                machine.merged.insert(copy);
                Merge(machine, copies_[std::size_t(copy)]);
                machine.unsaved = true;
            }
        }
    }

    void Step(bool online) {
        const std::size_t m = Pick(machines_.size());
        switch (Pick(online ? 4 : 2)) {
            case 0:
                Type(m);
                break;
            case 1:
                Save(m);
                break;
            case 2:
                Sync(m, (m + 1 + Pick(machines_.size() - 1)) % machines_.size());
                break;
            default:
                TakeIn(m);
                break;
        }
    }

    // Everyone stops typing; saves, syncs and merges go on until nothing changes.
    void Settle() {
        for (int round = 0; round < 50; ++round) {
            for (std::size_t m = 0; m < machines_.size(); ++m) {
                Save(m);
            }
            for (std::size_t a = 0; a < machines_.size(); ++a) {
                for (std::size_t b = a + 1; b < machines_.size(); ++b) {
                    Sync(a, b);
                }
            }
            for (std::size_t m = 0; m < machines_.size(); ++m) {
                TakeIn(m);
            }
        }
    }

    std::size_t conflictCopies() const { return copies_.size(); }

  private:
    std::size_t Pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    // True when the merged notes differ from the file's.
    static bool Merge(Machine& machine, const NoteSide& theirs) {
        const IdentityMerge merge = MergeByIdentity(machine.screen, theirs, machine.editing);
        std::optional<std::size_t> editing;
        for (std::size_t i = 0; i < merge.notes.size(); ++i) {
            if (machine.editing && merge.notes[i].ours == machine.editing) {
                editing = i;
            }
        }
        machine.editing = editing;
        machine.screen = merge.Side();
        return !NothingToWrite(theirs, machine.screen);
    }

    std::mt19937 random_;
    std::vector<Machine> machines_;
    std::vector<NoteSide> copies_;
};

using Texts = std::multiset<std::string>;
Texts TextsOf(const NoteSide& side) {
    Texts texts;
    for (const VersionedNote& note : side.notes) {
        texts.insert(TextOf(note));
    }
    return texts;
}

struct Case {
    const char* name;
    std::vector<std::string> typesInto;  // per machine, the note it types into
    bool online;
    std::size_t notesAtTheEnd;
};

class MachinesInStep : public ::testing::TestWithParam<Case> {};

TEST_P(MachinesInStep, EndWithTheSameNotesAndEveryToken) {
    const Case& c = GetParam();
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        World world(c.typesInto.size(), {"one", "two", "three", "four"}, seed);
        for (std::size_t m = 0; m < world.size(); ++m) {
            world.Focus(m, c.typesInto[m]);
        }
        for (int step = 0; step < 400; ++step) {
            world.Step(c.online);
        }
        world.Settle();

        const Texts texts = TextsOf(world[0].screen);
        for (std::size_t m = 0; m < world.size(); ++m) {
            EXPECT_EQ(TextsOf(world[m].screen), texts) << "machine " << m;
            EXPECT_EQ(TextsOf(world[m].folder.file), texts) << "machine " << m << "'s file";
            EXPECT_TRUE(world[m].editing.has_value()) << "machine " << m << " lost its note";
            for (const std::string& token : world[m].typed) {
                const bool found = std::any_of(texts.begin(), texts.end(), [&](const auto& t) {
                    return t.find(token) != std::string::npos;
                });
                EXPECT_TRUE(found) << token << " typed on machine " << m << " is in no note";
            }
        }
        EXPECT_EQ(texts.size(), c.notesAtTheEnd)
            << world.conflictCopies()
            << " conflict copies; notes: " << ::testing::PrintToString(texts);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Typing, MachinesInStep,
    ::testing::Values(
        // Different notes: changes of one note never meet changes of another.
        Case{"TwoMachinesDifferentNotes", {"one", "two"}, true, 4},
        // One note on both: its two lines of typing end in two notes, the one extra note.
        Case{"TwoMachinesOneNote", {"one", "one"}, true, 5},
        Case{"TwoMachinesOneNoteOffline", {"one", "one"}, false, 5},
        Case{"ThreeMachinesDifferentNotes", {"one", "two", "three"}, true, 4},
        Case{"ThreeMachinesOneNoteOffline", {"one", "one", "one"}, false, 6}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
