#pragma once

#include <QObject>

#include <map>
#include <string>
#include <vector>

class NoticeWindow;

// What the program tells about its notes' files. What the user asked for (a command, the
// start-up load, the exit) is answered by a box; what happens in the background is told by a
// notice that does not take the keyboard, once for each kind until its situation changes.
class Reporter : public QObject {
    Q_OBJECT

  public:
    enum class Notice { kAutosaveFailed, kDamagedFileKept, kConflictCopyMerged, kPictureMissing };

    explicit Reporter(QObject* parent = nullptr);
    ~Reporter() override;

    void Error(const std::string& text);
    // 再試行 or 終了; true for 再試行.
    bool AskToRetry(const std::string& text);

    // Tells text unless the same situation of this kind was told last.
    void Tell(Notice kind, const std::string& situation, const std::string& text);
    // Pictures of notes from the file that this machine cannot load; their paths stay.
    void TellMissingPictures(const std::vector<std::string>& paths);
    // The situation is over (a save succeeded again): the next one is news.
    void Settled(Notice kind);

  private:
    std::map<Notice, std::string> told_;
    std::map<Notice, NoticeWindow*> windows_;
};
