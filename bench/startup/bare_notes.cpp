// The yardstick for the program's start-up: the plainest Qt program with as many note-like
// windows, each a frameless tool window holding a plain text editor with two lines of text, laid
// out as the benchmark's data file lays out the notes. (One big text: bare_editor.)
// Usage: bare_notes COUNT [COLOUR FAMILY POINTS]
//   COLOUR (#rrggbb), FAMILY, POINTS: every window filled with that colour, its editor's text in
//   that font, as a note shows its colour and font.
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1;
    const bool look = argc > 4;
    for (int i = 0; i < count; ++i) {
        auto* window = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        window->setGeometry(i % 40 * 42, i / 40 % 25 * 40, 200, 80);
        if (look) {
            window->setAutoFillBackground(true);
            window->setFont(QFont(QString::fromLocal8Bit(argv[3]), std::atoi(argv[4])));
            QPalette palette = window->palette();
            palette.setColor(QPalette::Window, QColor(QString::fromLatin1(argv[2])));
            palette.setColor(QPalette::Base, QColor(QString::fromLatin1(argv[2])));
            palette.setColor(QPalette::Text, Qt::black);
            window->setPalette(palette);
        }
        auto* editor = new QPlainTextEdit(window);
        editor->setGeometry(3, 3, 194, 74);
        editor->setPlainText(QStringLiteral("メモ %1\n二行目のテキスト %1").arg(i));
        window->show();
    }
    return QApplication::exec();
}
