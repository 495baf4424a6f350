/*
 * Shows the program's message boxes and common dialogs with Qt widgets behind a replaceable
 * service. Dialogs() hands out the installed service, or the real one when none is installed, and
 * the real one runs a modal dialog for each call and returns after it closes. An empty optional
 * means that the user chose nothing. The message boxes run under a keyboard guard, and both file
 * choosers share one helper, to which they pass their own file mode and default suffix.
 */
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/box_keyboard.h"

namespace {

// Not owned: whoever installs a service keeps it alive until another is set. nullptr stands for
// the real dialogs.
DialogService* installed = nullptr;

QtDialogs& RealDialogs() {
    // Built at the first call that needs it and kept until the process ends.
    static QtDialogs real;
    return real;
}

QMessageBox::Icon IconOf(unsigned flags) {
    // The mask drops the bits outside 4 to 7, so 0x31 still gives 0x30 and the warning icon.
    switch (flags & MB_ICONMASK) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        // A question icon for a value that has no name in the header.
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
        // Only letters with two cases get a bracket pair; digits, wildcards and kana go through as
        // they are.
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

// The font dialog: one dialog whose Escape cancels and whose Return accepts it, with the four
// styles as check boxes for every family (synthesised where a family has no such face), and the
// stored family name kept as it is unless another family is chosen.
class FontChooser : public QDialog {
  public:
    // An invalid start colour becomes black, and color_ later changes only to valid colours, so
    // Choice() always carries a valid one.
    FontChooser(QWidget* parent, const FontChoice& initial)
        : QDialog(parent),
          font_(initial.font),
          color_(initial.color.isValid() ? initial.color : QColor(Qt::black)) {
        setObjectName(QStringLiteral("fdlgFont"));
        setWindowTitle(QStringLiteral("フォント"));

        name_ = new QComboBox(this);
        name_->setObjectName(QStringLiteral("cmbFont_Name"));
        QStringList families = QFontDatabase::families();
        const QString stored = initial.font.family();
        // A name this system does not know ("System" from Windows) stays offered as stored.
        if (!families.contains(stored)) {
            // A combo box that cannot be edited ignores setCurrentText for a name not in its list,
            // so without this the first family would replace the stored one on OK.
            families.prepend(stored);
        }
        name_->addItems(families);
        name_->setCurrentText(stored);

        size_ = new QSpinBox(this);
        size_->setObjectName(QStringLiteral("edtFont_Size"));
        size_->setRange(1, 999);
        // pointSize() is -1 for a font sized in pixels; such a font starts at 1.
        size_->setValue(std::max(1, initial.font.pointSize()));

        bold_ = StyleBox("cbxFont_Bold", "太字(&B)", initial.font.bold());
        italic_ = StyleBox("cbxFont_Italic", "斜体(&I)", initial.font.italic());
        underline_ = StyleBox("cbxFont_Underline", "下線(&U)", initial.font.underline());
        strikeOut_ = StyleBox("cbxFont_StrikeOut", "取り消し線(&K)", initial.font.strikeOut());

        sample_ = new QLabel(QStringLiteral("AaBbYyZz あア亜"), this);
        sample_->setObjectName(QStringLiteral("lblFont_Sample"));
        sample_->setAlignment(Qt::AlignCenter);
        sample_->setMinimumSize(240, 60);
        sample_->setFrameShape(QFrame::StyledPanel);

        colorButton_ = new QPushButton(Swatch(color_), QStringLiteral("文字色(&C)..."), this);
        colorButton_->setObjectName(QStringLiteral("btnFont_Color"));
        // An auto-default button takes over Return while it has the focus, which would open the
        // colour dialog instead of accepting.
        colorButton_->setAutoDefault(false);
        connect(colorButton_, &QPushButton::clicked, this, [this] {
            const QColor chosen = QColorDialog::getColor(color_, this, QStringLiteral("文字色"));
            // An invalid colour means the colour dialog was cancelled; the old one stays.
            if (chosen.isValid()) {
                color_ = chosen;
                colorButton_->setIcon(Swatch(color_));
                ShowSample();
            }
        });

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnFont_OK"));
        buttons->button(QDialogButtonBox::Ok)->setDefault(true);
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnFont_Cancel"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("フォント名(&F):"), name_);
        form->addRow(QStringLiteral("サイズ(&S):"), size_);
        auto* styles = new QGridLayout;
        styles->addWidget(bold_, 0, 0);
        styles->addWidget(italic_, 0, 1);
        styles->addWidget(underline_, 1, 0);
        styles->addWidget(strikeOut_, 1, 1);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(colorButton_);
        bottom->addStretch();
        bottom->addWidget(buttons);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addLayout(styles);
        layout->addWidget(sample_);
        layout->addLayout(bottom);

        // Connected only after the start values are in, so no signal reaches ShowSample before the
        // sample exists; the call below paints the first state.
        connect(name_, &QComboBox::currentTextChanged, this, &FontChooser::ShowSample);
        connect(size_, &QSpinBox::valueChanged, this, &FontChooser::ShowSample);
        for (QCheckBox* box : {bold_, italic_, underline_, strikeOut_}) {
            connect(box, &QCheckBox::toggled, this, &FontChooser::ShowSample);
        }
        ShowSample();
        name_->setFocus();
    }

    FontChoice Choice() const { return FontChoice{ChosenFont(), color_}; }

  private:
    QCheckBox* StyleBox(const char* name, const char* text, bool checked) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(checked);
        return box;
    }

    QFont ChosenFont() const {
        // Starts from the font passed in, so attributes without a control in this dialog are kept.
        QFont font = font_;
        font.setFamily(name_->currentText());
        font.setPointSize(size_->value());
        font.setBold(bold_->isChecked());
        font.setItalic(italic_->isChecked());
        font.setUnderline(underline_->isChecked());
        font.setStrikeOut(strikeOut_->isChecked());
        return font;
    }

    void ShowSample() {
        sample_->setFont(ChosenFont());
        // The colour is no part of a QFont, so it goes to the label through its palette.
        QPalette pal = sample_->palette();
        pal.setColor(QPalette::WindowText, color_);
        sample_->setPalette(pal);
    }

    QFont font_;
    QColor color_;
    QComboBox* name_;
    QSpinBox* size_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    QCheckBox* underline_;
    QCheckBox* strikeOut_;
    QLabel* sample_;
    QPushButton* colorButton_;
};

}  // namespace

DialogService& Dialogs() {
    return installed != nullptr ? *installed : RealDialogs();
}

DialogService* SetDialogs(DialogService* service) {
    // The old pointer is handed back so that a caller can put it back afterwards with a second
    // call.
    DialogService* previous = installed;
    installed = service;
    return previous;
}

QStringList NameFiltersOf(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Steps by pairs of description and patterns. A last part without a partner is left out, so an
    // empty filter, which splits into one part, gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        // Patterns are parted by semicolons here and by spaces in Qt: "Images|*.bmp;*.jpg" becomes
        // "Images (*.[bB][mM][pP] *.[jJ][pP][gG])".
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
    // Made before exec() so that it sees the box's Show event and the window active until then.
    // Declared after the box, it is destroyed first, while the box it points to still exists.
    const BoxKeyboardGuard guard(&box);
    box.exec();
}

bool QtDialogs::askRetry(QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Retry | QMessageBox::Cancel,
                    parent);
    box.button(QMessageBox::Retry)->setText(QStringLiteral("再試行"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("終了"));
    box.setDefaultButton(QMessageBox::Retry);
    // Escape or closing the box counts as 終了, so the result is false.
    box.setEscapeButton(QMessageBox::Cancel);
    const BoxKeyboardGuard guard(&box);
    return box.exec() == QMessageBox::Retry;
}

std::optional<FontChoice> QtDialogs::chooseFont(QWidget* parent, const FontChoice& initial) {
    FontChooser chooser(parent, initial);
    if (chooser.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The widgets still hold the choice after exec(), as the chooser lives until this method
    // returns.
    return chooser.Choice();
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* parent, const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent, QStringLiteral("色の設定"));
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return chosen;
}

// An open-file dialog for an existing file, or with AnyFile for a name that may be new.
static std::optional<QString> AskForFile(QWidget* parent, const QString& filter,
                                         const QString& initialPath, const QString& title,
                                         QFileDialog::FileMode mode, const QString& defaultSuffix) {
    QFileDialog dialog(parent, title.isEmpty() ? QStringLiteral("ファイルを開く") : title);
    // Qt's own dialog, so the case-free patterns and the details-free descriptions hold.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setNameFilters(NameFiltersOf(filter));
    if (!initialPath.isEmpty()) {
        const QFileInfo info(initialPath);
        // A folder only sets where to start, with no name offered.
        if (info.isDir()) {
            dialog.setDirectory(info.absoluteFilePath());
        } else {
            // If the file's folder is gone, the dialog keeps its own starting folder but still
            // offers the name.
            if (info.absoluteDir().exists()) {
                dialog.setDirectory(info.absolutePath());
            }
            dialog.selectFile(info.fileName());
        }
    }
    // Checks the list too, since constFirst() on an empty list is undefined.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& filter,
                                           const QString& initialPath, const QString& title) {
    // No default suffix, since the file has to exist already under the chosen name.
    return AskForFile(parent, filter, initialPath, title, QFileDialog::ExistingFile, QString());
}

std::optional<QString> QtDialogs::chooseFile(QWidget* parent, const QString& filter,
                                             const QString& initialPath, const QString& title,
                                             const QString& defaultSuffix) {
    return AskForFile(parent, filter, initialPath, title, QFileDialog::AnyFile, defaultSuffix);
}
