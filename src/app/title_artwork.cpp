#include "app/title_artwork.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "records/note_look.h"

#ifndef PETARIKO_VERSION
#error "PETARIKO_VERSION comes from the project version"
#endif

namespace {

const QColor kPaper(255, 255, 128);  // the default note colour
const QColor kPaperEdge(196, 164, 40);
const QColor kFold(226, 210, 96);
const QColor kPin(208, 40, 40);
const QColor kInk(40, 40, 40);

// The largest pixel size up to maxPixels at which text fits into width, in a new note's
// typeface: the font file the notes draw with serves the title too, instead of a second
// Japanese family, a bold one and a Latin one loaded for the title alone (some megabytes).
QFont FittingFont(const QString& text, int maxPixels, int width) {
    QFont font(QString::fromStdString(NoteFont{}.name));
    font.setStyleHint(QFont::SansSerif);
    for (int pixels = maxPixels; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= width) {
            break;
        }
    }
    return font;
}

// A sheet with its lower right corner folded over, filling rect.
void DrawNote(QPainter& painter, const QRectF& rect, qreal fold) {
    QPainterPath sheet;
    sheet.moveTo(rect.topLeft());
    sheet.lineTo(rect.topRight());
    // These two points cut the corner off the sheet; the flap below fills the triangle inside the
    // cut.
    sheet.lineTo(rect.right(), rect.bottom() - fold);
    sheet.lineTo(rect.right() - fold, rect.bottom());
    sheet.lineTo(rect.bottomLeft());
    sheet.closeSubpath();
    painter.setPen(QPen(kPaperEdge, 1));
    painter.setBrush(kPaper);
    painter.drawPath(sheet);

    QPainterPath flap;
    flap.moveTo(rect.right(), rect.bottom() - fold);
    flap.lineTo(rect.right() - fold, rect.bottom() - fold);
    flap.lineTo(rect.right() - fold, rect.bottom());
    flap.closeSubpath();
    painter.setBrush(kFold);
    painter.drawPath(flap);
}

// Shadow, head and highlight are painted in that order, each over the last. The painter is left
// without a pen, so a caller that draws lines or text afterwards must set one.
void DrawPin(QPainter& painter, const QPointF& centre, qreal radius) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPin.darker(140));
    painter.drawEllipse(centre + QPointF(radius / 4, radius / 4), radius, radius);
    painter.setBrush(kPin);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(kPin.lighter(160));
    painter.drawEllipse(centre - QPointF(radius / 3, radius / 3), radius / 3, radius / 3);
}

}  // namespace

QImage IconImage(int size) {
    QImage pixmap(size, size, QImage::Format_ARGB32_Premultiplied);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    DrawNote(painter, QRectF(s * 0.1, s * 0.14, s * 0.8, s * 0.78), s * 0.2);
    // At size 48 the lines are 2 pixels wide; at 16 the quotient is below 1 and the minimum of 1
    // applies.
    painter.setPen(QPen(kInk, std::max(1.0, s / 24)));
    for (int i = 0; i < 3; ++i) {
        const qreal y = s * (0.42 + 0.14 * i);
        // The last of the three lines stops at 0.52 instead of 0.78, like the short end of a
        // paragraph.
        painter.drawLine(QPointF(s * 0.22, y), QPointF(s * (i == 2 ? 0.52 : 0.78), y));
    }
    DrawPin(painter, QPointF(s * 0.5, s * 0.16), s * 0.1);
    return pixmap;
}

QString VersionText() {
    return QStringLiteral("Version ") + QStringLiteral(PETARIKO_VERSION);
}

QImage TitleArtwork() {
    QImage image(kTitleArtworkSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QRectF sheet(0.5, 0.5, image.width() - 1.0, image.height() - 1.0);
    DrawNote(painter, sheet, 16);
    DrawPin(painter, QPointF(image.width() / 2.0, 9), 5);

    const QString name = QStringLiteral("ペタリコ");
    const QString platform = QStringLiteral("for Windows");
    const int textWidth = image.width() - 20;

    {
        // Bold by a stroke around the outlines: the regular face's file is the one loaded.
        const QFont font = FittingFont(name, 34, textWidth);
        const QFontMetricsF metrics(font);
        QPainterPath outline;
        outline.addText((image.width() - metrics.horizontalAdvance(name)) / 2,
                        18 + (42 + metrics.ascent() - metrics.descent()) / 2, font, name);
        painter.setPen(QPen(kInk, std::max(1.0, font.pixelSize() / 24.0), Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(kInk);
        painter.drawPath(outline);
    }
    painter.setPen(kInk);
    painter.setFont(FittingFont(platform, 17, textWidth));
    painter.drawText(QRect(0, 58, image.width(), 22), Qt::AlignCenter, platform);

    painter.setPen(QPen(kPaperEdge, 1));
    painter.drawLine(QPointF(16, 83.5), QPointF(image.width() - 16, 83.5));
    painter.setPen(kInk);
    painter.setFont(FittingFont(VersionText(), 11, textWidth - 24));
    painter.drawText(QRect(10, 86, image.width() - 36, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     VersionText());
    return image;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        // Kept in the format the X server takes a window's icon in: Qt would otherwise convert
        // every size twice for every window it makes.
        icon.addPixmap(QPixmap::fromImage(IconImage(size).convertToFormat(QImage::Format_ARGB32),
                                          Qt::NoFormatConversion));
    }
    return icon;
}
