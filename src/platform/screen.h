#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

#include "core/geometry.h"

class QScreen;
class QWidget;

// The screen object: the desktop's size and the application's forms, most recently activated
// first.
class Screen : public QObject {
    Q_OBJECT

  public:
    static Screen& instance();

    // The virtual desktop's size, unless a test has set one.
    int Width() const;
    int Height() const;
    void SetSizeForTests(int width, int height);  // (0, 0) restores the real size

    // Every monitor's area on the desktop, the primary first, unless a test has set a list (or a
    // desktop size, which is then one monitor).
    std::vector<Rect> Monitors() const;
    void SetMonitorsForTests(std::optional<std::vector<Rect>> monitors);  // nullopt: the real ones

    int FormCount() const { return static_cast<int>(forms_.size()); }
    QWidget* Forms(int index) const;  // nullptr outside 0 to FormCount() - 1
    QList<QWidget*> forms() const { return forms_; }

    // Appended at the end; leaves by itself when destroyed; moves to the front when activated.
    void AddForm(QWidget* form);
    void RemoveForm(QWidget* form);
    void MoveToFront(QWidget* form);

    // In list order, compared with windowTitle().
    QList<QWidget*> FormsWithCaption(const QString& caption) const;

  signals:
    // The form list gained or lost a form; a removed form may be half destroyed already.
    void formAdded(QWidget* form);
    void formRemoved(QWidget* form);
    // A monitor was added or removed, or one changed its size or place.
    void monitorsChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Screen();
    void WatchMonitor(QScreen* monitor);

    QList<QWidget*> forms_;
    int testWidth_ = 0;
    int testHeight_ = 0;
    std::optional<std::vector<Rect>> testMonitors_;
};

// Exactly "ペタリコ for Windows " with its trailing blank.
bool IsNoteCaption(const QString& caption);
