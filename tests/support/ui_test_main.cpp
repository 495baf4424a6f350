#include "core/captions.h"
#include "platform/application.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
