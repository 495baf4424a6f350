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

    QString Title;
    QString HelpFile;

    // Through Dialogs(), so tests see every box.
    void MessageBox(const QString& text, const QString& caption, unsigned flags,
                    QWidget* parent = nullptr);
    // The standard error box: caption Title, error icon.
    void ShowError(const QString& text, QWidget* parent = nullptr);

    struct HelpRequest {
        int command;
        int data;
    };
    // Passed to OnHelp, the help window's entry, when one is attached.
    void HelpCommand(int command, int data);
    void HelpContext(int context);  // {HELP_CONTEXT, context}
    std::function<void(const HelpRequest&)> OnHelp;

    // Called when the whole application loses the activation.
    std::function<void()> OnDeactivate;
    void NotifyDeactivated();

  protected:
    // F1 in any window asks for the help context of the control it was pressed on.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applicationStateChanged(Qt::ApplicationState state);

    Qt::ApplicationState state_;
};
