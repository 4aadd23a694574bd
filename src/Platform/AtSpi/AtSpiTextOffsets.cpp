#include "Platform/AtSpi/AtSpiTextOffsets.h"

namespace AtSpiTextOffsets {

namespace {

constexpr QChar objectReplacement(0xFFFC);

// The UTF-16 length of the code point that starts at `index`.
qsizetype codePointLength(const QString& text, qsizetype index)
{
    return text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate() ? 2 : 1;
}

}

std::optional<qsizetype> utf16Index(const QString& text, qsizetype codePointOffset)
{
    if (codePointOffset < 0) {
        return std::nullopt;
    }
    qsizetype index = 0;
    for (qsizetype passed = 0; passed < codePointOffset; ++passed) {
        if (index >= text.size()) {
            return std::nullopt;
        }
        index += codePointLength(text, index);
    }
    return index;
}

std::optional<qsizetype> codePointOffset(const QString& text, qsizetype utf16Index)
{
    if (utf16Index < 0 || utf16Index > text.size()) {
        return std::nullopt;
    }
    qsizetype offset = 0;
    for (qsizetype index = 0; index < utf16Index; index += codePointLength(text, index)) {
        ++offset;
    }
    return offset;
}

QString replacingEmbeddedObjects(const QString& text,
                                 const std::function<std::optional<QString>(qsizetype codePointOffset)>& embeddedText)
{
    if (!text.contains(objectReplacement)) {
        return text;
    }
    QString result;
    result.reserve(text.size());
    qsizetype offset = 0;
    for (qsizetype index = 0; index < text.size(); ++offset) {
        const qsizetype length = codePointLength(text, index);
        const std::optional<QString> replacement =
            text.at(index) == objectReplacement ? embeddedText(offset) : std::nullopt;
        result += replacement ? *replacement : text.mid(index, length);
        index += length;
    }
    return result;
}

}
