#include "core/captions.h"
#include "platform/application.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // The machine's identity in the notes' versions is the run's own, not the user's.
    std::string state = (std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp");
    state += "/petariko-state-XXXXXX";
    if (::mkdtemp(state.data()) != nullptr) {
        setenv("XDG_STATE_HOME", state.c_str(), 1);
    }
    testing::InitGoogleTest(&argc, argv);

    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Notes are tool windows: closing a message box must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);

    Application application;
    application.SetTitle(QString::fromUtf8(captions::kApplication));

    return RUN_ALL_TESTS();
}
