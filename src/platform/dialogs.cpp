#include "platform/dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

DialogService* installed = nullptr;

QtDialogs& RealDialogs() {
    static QtDialogs real;
    return real;
}

QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & MB_ICONMASK) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        case 0x20:
            return QMessageBox::Question;
        default:
            return QMessageBox::NoIcon;
    }
}

// "*.bmp" -> "*.[bB][mM][pP]": Qt's and the desktop's file dialogs compare patterns with case.
QString CaseFreePattern(const QString& pattern) {
    QString out;
    for (const QChar c : pattern) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        if (c.isLetter() && lower != upper) {
            out += QLatin1Char('[') + lower + upper + QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

QIcon Swatch(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

}  // namespace

DialogService& Dialogs() {
    return installed != nullptr ? *installed : RealDialogs();
}

DialogService* SetDialogs(DialogService* service) {
    DialogService* previous = installed;
    installed = service;
    return previous;
}

QStringList NameFiltersOf(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << CaseFreePattern(pattern.trimmed());
        }
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')');
    }
    return result;
}

void QtDialogs::messageBox(QWidget* parent, const QString& text, const QString& caption,
                           unsigned flags) {
    QMessageBox box(IconOf(flags), caption, text, QMessageBox::Ok, parent);
    box.exec();
}

std::optional<FontChoice> QtDialogs::chooseFont(QWidget* parent, const FontChoice& initial) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("フォント"));

    auto* fonts = new QFontDialog(&dialog);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    fonts->setCurrentFont(initial.font);

    QColor color = initial.color.isValid() ? initial.color : QColor(Qt::black);
    auto* colorButton = new QPushButton(Swatch(color), QStringLiteral("文字色(&C)..."), &dialog);
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(color, &dialog, QStringLiteral("文字色"));
        if (chosen.isValid()) {
            color = chosen;
            colorButton->setIcon(Swatch(color));
        }
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(colorButton);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addLayout(bottom);

    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return FontChoice{fonts->currentFont(), color};
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* parent, const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent, QStringLiteral("色の設定"));
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return chosen;
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& filter,
                                           const QString& initialPath, const QString& title) {
    QFileDialog dialog(parent, title.isEmpty() ? QStringLiteral("ファイルを開く") : title);
    // Qt's own dialog, so the case-free patterns and the details-free descriptions hold.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(NameFiltersOf(filter));
    if (!initialPath.isEmpty()) {
        const QFileInfo info(initialPath);
        if (info.isDir()) {
            dialog.setDirectory(info.absoluteFilePath());
        } else {
            if (info.absoluteDir().exists()) {
                dialog.setDirectory(info.absolutePath());
            }
            dialog.selectFile(info.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}
