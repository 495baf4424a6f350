#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

inline constexpr int HELP_CONTEXT = 1;
inline constexpr int HELP_QUIT = 0;
inline constexpr int HELP_INDEX = 3;

// The program's application object: title, help file, message boxes, help requests and
// the loss of the activation. One per process, made by main (or the test main) after QApplication.
class Application : public QObject {
    Q_OBJECT

  public:
    explicit Application(QObject* parent = nullptr);
    ~Application() override;
    static Application& instance();

    // The caption of the program's message boxes.
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    const QString& HelpFile() const { return helpFile_; }
    void SetHelpFile(const QString& helpFile) { helpFile_ = helpFile; }

    // Through Dialogs(), so tests see every box.
    void MessageBox(const QString& text, const QString& caption, unsigned flags,
                    QWidget* parent = nullptr);
    // The standard error box: caption Title, error icon.
    void ShowError(const QString& text, QWidget* parent = nullptr);

    struct HelpRequest {
        int command;
        int data;
    };
    using HelpHandler = std::function<void(const HelpRequest&)>;
    // Passed to the help handler, the help window's entry, when one is attached.
    void HelpCommand(int command, int data);
    void HelpContext(int context);  // {HELP_CONTEXT, context}
    // Attaches the receiver of help requests (nullptr for none) and returns the one it replaces.
    HelpHandler SetOnHelp(HelpHandler handler);

    // onDeactivate is called when the whole application loses the activation.
    void SetOnDeactivate(std::function<void()> onDeactivate);
    void NotifyDeactivated();

  protected:
    // F1 in any window asks for the help context of the control it was pressed on.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applicationStateChanged(Qt::ApplicationState state);

    Qt::ApplicationState state_;
    QString title_;
    QString helpFile_;
    HelpHandler onHelp_;
    std::function<void()> onDeactivate_;
};
