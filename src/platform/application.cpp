/*
 * Routes help requests, message boxes and the loss of activation through one object, which
 * instance() finds by the current pointer. The constructor registers the object and hooks
 * qGuiApp's state signal and event filter. From then on F1 on a widget ends in onHelp_, and a
 * change away from the active state ends in onDeactivate_. Either callback may be unset, and then
 * nothing is called.
 */
#include "platform/application.h"

#include "platform/dialogs.h"
#include "platform/help_context.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace {

Application* current = nullptr;

}  // namespace

Application::Application(QObject* parent) : QObject(parent), state_(Qt::ApplicationInactive) {
    current = this;
    if (qGuiApp != nullptr) {
        state_ = QGuiApplication::applicationState();
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                &Application::applicationStateChanged);
        qGuiApp->installEventFilter(this);
    }
}

Application::~Application() {
    // A later object may have taken over current, and must then stay registered.
    if (current == this) {
        current = nullptr;
    }
}

Application& Application::instance() {
    // The constructor sets current itself, so the result of new is not stored; qGuiApp as parent
    // deletes it.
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
    MessageBox(text, title_, MB_ICONERROR, parent);
}

void Application::HelpCommand(int command, int data) {
    if (onHelp_) {
        onHelp_(HelpRequest{command, data});
    }
}

Application::HelpHandler Application::SetOnHelp(HelpHandler handler) {
    // After the swap, handler holds the former receiver, so the caller can put it back later.
    std::swap(onHelp_, handler);
    return handler;
}

void Application::SetOnDeactivate(std::function<void()> onDeactivate) {
    onDeactivate_ = std::move(onDeactivate);
}

void Application::HelpContext(int context) {
    HelpCommand(HELP_CONTEXT, context);
}

void Application::NotifyDeactivated() {
    if (onDeactivate_) {
        onDeactivate_();
    }
}

void Application::applicationStateChanged(Qt::ApplicationState state) {
    const bool wasActive = state_ == Qt::ApplicationActive;
    state_ = state;
    // Leaving the active state is what counts: a step from inactive to hidden reports nothing.
    if (wasActive && state != Qt::ApplicationActive) {
        NotifyDeactivated();
    }
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
        const int context = HelpContextOf(static_cast<QWidget*>(watched));
        if (context > 0) {
            HelpContext(context);
        } else {
            HelpCommand(HELP_INDEX, 0);
        }
        // The key ends here; passed on, it could reach a parent widget and ask for help a second
        // time.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
