#pragma once

#include <QObject>

class ProgramSettings;
class QMenu;
class QSystemTrayIcon;
class TfrmPostit;
enum class TrayCommand;

// The program's icon in the panel's tray: a menu of the commands a user looks for there, and a
// click that brings every note to the front. Where no tray exists it shows nothing.
class NoteTray : public QObject {
    Q_OBJECT

  public:
    explicit NoteTray(ProgramSettings& settings, QObject* parent = nullptr);
    ~NoteTray() override;

    // Shows or hides the icon; it follows the settings' tray switch from the start.
    void SetWanted(bool wanted);
    bool Wanted() const { return wanted_; }
    QMenu* Menu() const { return menu_; }
    QSystemTrayIcon* Icon() const { return icon_; }

    void Run(TrayCommand command);
    // Raises every note, the one used last on top and active.
    static void RaiseAllNotes();
    // Tells text by the desktop's notification from the tray icon, which takes no keyboard;
    // false where no icon is shown.
    static bool Notify(const QString& text);

  private:
    void PrepareMenu();
    void UpdateToolTip();
    bool English() const;

    ProgramSettings& settings_;
    QSystemTrayIcon* icon_;
    QMenu* menu_;
    bool wanted_ = false;
};
