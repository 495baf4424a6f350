// The yardstick for the program's start-up: the plainest Qt program with as many note-like
// windows, each a frameless tool window holding a plain text editor with two lines of text, laid
// out as the benchmark's data file lays out the notes. With MEGABYTES, one window 300 x 200 whose
// editor holds that many megabytes in lines of 100 bytes: the toolkit editor's own cost of a big
// text.
// Usage: bare_notes COUNT | bare_notes 1 MEGABYTES
#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1;
    if (argc > 2) {
        auto* editor = new QPlainTextEdit;
        editor->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        editor->setGeometry(100, 100, 300, 200);
        const QString line = QString(99, QLatin1Char('x')) + QLatin1Char('\n');
        QString text;
        text.reserve(qsizetype(std::atoi(argv[2])) << 20);
        for (int i = 0; i < (std::atoi(argv[2]) << 20) / 100; ++i) {
            text += line;
        }
        editor->setPlainText(text);
        text = QString();
        editor->show();
        return QApplication::exec();
    }
    for (int i = 0; i < count; ++i) {
        auto* window = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        window->setGeometry(i % 40 * 42, i / 40 % 25 * 40, 200, 80);
        auto* editor = new QPlainTextEdit(window);
        editor->setGeometry(3, 3, 194, 74);
        editor->setPlainText(QStringLiteral("メモ %1\n二行目のテキスト %1").arg(i));
        window->show();
    }
    return QApplication::exec();
}
