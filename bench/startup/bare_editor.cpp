// The yardstick for big notes: the plainest Qt program showing one big text, a frameless tool
// window whose plain text editor holds it, as a note in the edit state does. It writes
// "startup-painted <ms since the epoch>" on stderr once the editor has painted the text, as the
// program's probe does, so the two are timed alike.
// Usage: bare_editor lines|paragraph MEGABYTES [WIDTH [FAMILY POINTS]]
//   lines: lines of 100 bytes (99 letters and a line break); paragraph: one line of words.
//   FAMILY, POINTS: the font the editor draws with, to draw as a note of that font does.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QPlainTextEdit>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class FirstPaintProbe : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->parent() != nullptr &&
            qobject_cast<QPlainTextEdit*>(watched->parent()) != nullptr) {
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            std::fprintf(stderr, "startup-painted %lld\n", static_cast<long long>(now.count()));
            qApp->removeEventFilter(this);
        }
        return false;
    }
};

QString BigText(bool paragraph, qsizetype bytes) {
    QString text;
    text.reserve(bytes);
    if (paragraph) {
        const QString words =
            QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing elit ");
        while (text.size() + words.size() <= bytes) {
            text += words;
        }
        return text;
    }
    const QString line = QString(99, QLatin1Char('x')) + QLatin1Char('\n');
    for (qsizetype i = 0; i < bytes / 100; ++i) {
        text += line;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: bare_editor lines|paragraph MEGABYTES [WIDTH [FAMILY POINTS]]\n");
        return 2;
    }
    QApplication app(argc, argv);
    app.installEventFilter(new FirstPaintProbe);
    const bool paragraph = std::strcmp(argv[1], "paragraph") == 0;
    const int width = argc > 3 ? std::atoi(argv[3]) : 300;
    auto* editor = new QPlainTextEdit;
    editor->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (argc > 5) {
        editor->setFont(QFont(QString::fromLocal8Bit(argv[4]), std::atoi(argv[5])));
    }
    editor->setGeometry(100, 100, width, 200);
    {
        // The text's only copy once the editor has it, as a loaded note's.
        editor->setPlainText(BigText(paragraph, qsizetype(std::atoi(argv[2])) << 20));
    }
    editor->show();
    return QApplication::exec();
}
