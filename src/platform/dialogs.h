#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Message box flags: the icon is in bits 4 to 7; there is only ever an OK button.
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;

// A font dialog picks the text colour as well.
struct FontChoice {
    QFont font;
    QColor color;
};

// Every message box and common dialog of the program goes through here, so tests can answer them.
class DialogService {
  public:
    virtual ~DialogService() = default;
    virtual void messageBox(QWidget* parent, const QString& text, const QString& caption,
                            unsigned flags) = 0;
    // An error box with the buttons 再試行 (the default) and 終了; true for 再試行.
    virtual bool askRetry(QWidget* parent, const QString& text, const QString& caption) = 0;
    virtual std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) = 0;
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    // filter in the program's form "ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp"; matches file names without regard to
    // case. initialPath is a file to offer or a folder to start in; title empty = the default.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& filter,
                                            const QString& initialPath,
                                            const QString& title = QString()) = 0;
    // The same for a file to use that may not exist yet (the data or history file): a name is
    // accepted as typed, and one without extension gets defaultSuffix ("dat").
    virtual std::optional<QString> chooseFile(QWidget* parent, const QString& filter,
                                              const QString& initialPath, const QString& title,
                                              const QString& defaultSuffix) = 0;
};

// The current seam: real Qt dialogs unless a test installed another.
DialogService& Dialogs();
// nullptr restores the real one. Returns what was installed before (nullptr for the real one).
DialogService* SetDialogs(DialogService* service);

// The program's filter "desc|pattern|desc|pattern" as Qt name filters "desc (patterns)", each
// pattern spelt so that it matches either case of every letter ("*.[bB][mM][pP]").
QStringList NameFiltersOf(const QString& filter);

class QtDialogs : public DialogService {
  public:
    void messageBox(QWidget* parent, const QString& text, const QString& caption,
                    unsigned flags) override;
    bool askRetry(QWidget* parent, const QString& text, const QString& caption) override;
    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    std::optional<QString> openFile(QWidget* parent, const QString& filter,
                                    const QString& initialPath,
                                    const QString& title = QString()) override;
    std::optional<QString> chooseFile(QWidget* parent, const QString& filter,
                                      const QString& initialPath, const QString& title,
                                      const QString& defaultSuffix) override;
};
