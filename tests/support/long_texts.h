/*
 * Builds sample text in Latin or Japanese script and gives the font to lay it out in. LongText
 * draws characters from fixed tables with a small generator whose seed depends on the kind alone,
 * so a shorter text is the start of a longer one of its kind. Changing a table, a constant or the
 * order of draws changes the texts, and with them what was laid out from them.
 */
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

// Long single-line texts made the same way on every run, for the display-line fixtures and the
// benchmarks.
enum class LongTextKind { LatinWords, LatinRun, JapaneseRun, JapaneseWords };

inline const char* LongTextKindName(LongTextKind kind) {
    switch (kind) {
        case LongTextKind::LatinWords:
            return "latin-words";
        case LongTextKind::LatinRun:
            return "latin-run";
        case LongTextKind::JapaneseRun:
            return "japanese-run";
        case LongTextKind::JapaneseWords:
            return "japanese-words";
    }
    return "";
}

// length UTF-16 units of one kind; no line break inside.
inline QString LongText(LongTextKind kind, int length) {
    static const QString kLatinLetters =
        QStringLiteral("AVTWYaovwyLkfrtTeToVaFAPJ.,0123456789bcdghijlmnpqsuxzBCDEGHIKMNOQRSUXZ");
    // Letters alone give no break opportunity at all.
    static const QString kLetters = QStringLiteral("AVTWYaovwyLkfrtTeToVaFAPJbcdghijlmnpqsuxz");
    // Every character here is a single UTF-16 unit, so at() can't return half of a surrogate pair.
    static const QString kJapanese = QStringLiteral(
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗い"
        "じめじめした所でニャーニャー泣いていた事だけは記憶している。「ペン」（筆）、一二三！");
    std::uint32_t seed = 20261220u + static_cast<std::uint32_t>(kind);
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after few steps, the lowest just alternates, so
        // eight are dropped. The result is 0 to bound - 1; bound must not be 0.
        return static_cast<int>((seed >> 8) % bound);
    };
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        switch (kind) {
            case LongTextKind::LatinWords: {
                // One to nine characters, then the space that allows a line break.
                const int word = 1 + next(9);
                for (int i = 0; i < word; ++i) {
                    text +=
                        kLatinLetters.at(next(static_cast<std::uint32_t>(kLatinLetters.size())));
                }
                text += QLatin1Char(' ');
                break;
            }
            case LongTextKind::LatinRun:
                text += kLetters.at(next(static_cast<std::uint32_t>(kLetters.size())));
                break;
            case LongTextKind::JapaneseRun:
                text += kJapanese.at(next(static_cast<std::uint32_t>(kJapanese.size())));
                break;
            case LongTextKind::JapaneseWords: {
                const int word = 1 + next(6);
                for (int i = 0; i < word; ++i) {
                    text += kJapanese.at(next(static_cast<std::uint32_t>(kJapanese.size())));
                }
                text += QLatin1Char(' ');
                break;
            }
        }
    }
    // The word kinds add a whole word at a time and may overshoot: for length 5, a nine-letter
    // word and its space make 10 units, cut back to 5.
    text.truncate(length);
    return text;
}

// The font the fixtures were laid out in: installed by the project's package list.
inline QFont LongTextFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the layout independent of the screen's DPI, which a point size would
    // not.
    font.setPixelSize(13);
    return font;
}
