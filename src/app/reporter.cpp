/*
 * Carries messages to the user: errors and retry questions go straight to dialogs, while notices
 * pass through Tell, which writes to stderr, then tries the tray and falls back to a window. The
 * last situation told of each kind is kept, so a repeat stays silent until the situation differs
 * or Settled clears it.
 */
#include "app/reporter.h"

#include <QString>

#include <cstdio>

#include "app/note_tray.h"
#include "app/notice_window.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/std_strings.h"

Reporter::Reporter(QObject* parent) : QObject(parent) {}

Reporter::~Reporter() {
    for (const auto& [kind, window] : windows_) {
        delete window;
    }
}

void Reporter::Error(const std::string& text) {
    Application::instance().ShowError(FromStd(text));
}

bool Reporter::AskToRetry(const std::string& text) {
    return Dialogs().askRetry(nullptr, FromStd(text), Application::instance().Title());
}

void Reporter::Tell(Notice kind, const std::string& situation, const std::string& text) {
    if (const auto told = told_.find(kind); told != told_.end() && told->second == situation) {
        return;
    }
    told_[kind] = situation;
    std::fprintf(stderr, "%s\n", text.c_str());
    if (NoteTray::Notify(FromStd(text))) {
        return;
    }
    // One window for each kind: a later notice of the kind replaces the one still shown.
    NoticeWindow*& window = windows_[kind];
    // The map gives a null pointer on a kind's first use; the reference stores the new window for
    // the destructor to delete.
    if (window == nullptr) {
        window = new NoticeWindow;
    }
    window->Tell(FromStd(text));
}

void Reporter::Settled(Notice kind) {
    told_.erase(kind);
}

void Reporter::TellMissingPictures(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return;
    }
    std::string list;
    for (const std::string& path : paths) {
        list += "\n" + path;
    }
    // The joined list is the situation, so the same paths in another order count as news.
    Tell(Notice::kPictureMissing, list,
         "メモの画像を読み込めません。画像のファイル名はメモにそのまま残します。" + list);
}
