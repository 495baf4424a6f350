#include "platform/application.h"

#include "platform/dialogs.h"

#include <QGuiApplication>

namespace {

Application* current = nullptr;

}  // namespace

Application::Application(QObject* parent) : QObject(parent), state_(Qt::ApplicationInactive) {
    current = this;
    if (qGuiApp != nullptr) {
        state_ = QGuiApplication::applicationState();
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                &Application::applicationStateChanged);
    }
}

Application::~Application() {
    if (current == this) {
        current = nullptr;
    }
}

Application& Application::instance() {
    if (current == nullptr) {
        // Code reached without main's object still gets a working one instead of a null.
        new Application(qGuiApp);
    }
    return *current;
}

void Application::MessageBox(const QString& text, const QString& caption, unsigned flags,
                             QWidget* parent) {
    Dialogs().messageBox(parent, text, caption, flags);
}

void Application::ShowError(const QString& text, QWidget* parent) {
    MessageBox(text, Title, MB_ICONERROR, parent);
}

void Application::HelpCommand(int command, int data) {
    if (OnHelp) {
        OnHelp(HelpRequest{command, data});
    }
}

void Application::HelpContext(int context) {
    HelpCommand(HELP_CONTEXT, context);
}

void Application::NotifyDeactivated() {
    if (OnDeactivate) {
        OnDeactivate();
    }
}

void Application::applicationStateChanged(Qt::ApplicationState state) {
    const bool wasActive = state_ == Qt::ApplicationActive;
    state_ = state;
    if (wasActive && state != Qt::ApplicationActive) {
        NotifyDeactivated();
    }
}
