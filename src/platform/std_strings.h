#pragma once

#include <QString>

#include <string>
#include <string_view>

// Text is UTF-8 in the standard strings of the floors below and in every file; these are the one
// crossing between them and Qt's strings.
inline QString FromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToStd(const QString& text) {
    return text.toStdString();
}
