#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <string>

// Tells when the data file or its folder may have changed: a sync service or another copy of
// the program wrote it, or left a conflict copy beside it. The file's own watch is armed again
// whenever a rename put a new file in its place. Where the file system does not report others'
// changes (network folders) the file is looked at once a minute; elsewhere nothing wakes the
// program while nothing happens.
class DataFileWatcher : public QObject {
    Q_OBJECT

  public:
    // Bursts of reports come as one, this long after the first.
    static constexpr int kSettleMs = 100;
    static constexpr int kNetworkPollMs = 60 * 1000;

    explicit DataFileWatcher(QObject* parent = nullptr);

    void Watch(const std::string& path);
    const std::string& path() const { return path_; }

  signals:
    void mayHaveChanged();

  private:
    void Reported();
    void Arm();

    std::string path_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    QTimer poll_;
};
