#pragma once

#include <string>
#include <vector>

#include "records/data_file.h"
#include "records/data_trailer.h"
#include "records/note_version.h"

// Another machine running this program: it took in base (a file without a trailer, as the
// program here did) and writes its notes with their identities and versions. Each File(now)
// pairs now's notes with its last ones by place: a changed one is versioned on its machine, one
// past the end is new.
class OtherMachine {
  public:
    explicit OtherMachine(std::vector<NoteRecord> base, MachineId machine = 0xB0B)
        : machine_(machine), records_(std::move(base)) {
        identities_ = IdentitiesFromContent(records_);
    }

    std::string File(const std::vector<NoteRecord>& now) {
        NoteIdentities next;
        next.tombstones = identities_.tombstones;
        for (std::size_t i = 0; i < now.size(); ++i) {
            VersionedNote after{now[i], {}};
            if (i < records_.size()) {
                const VersionedNote before{records_[i], identities_.notes[i]};
                after.state = before.state;
                VersionUserChange(before, after, machine_);
            } else {
                after.state.id = NewNoteId();
                VersionUserChange({}, after, machine_);
            }
            next.notes.push_back(after.state);
        }
        records_ = now;
        identities_ = std::move(next);
        return DataFileText(records_, identities_);
    }

  private:
    MachineId machine_;
    std::vector<NoteRecord> records_;
    NoteIdentities identities_;
};
