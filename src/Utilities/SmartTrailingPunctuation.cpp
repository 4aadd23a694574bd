#include "Utilities/SmartTrailingPunctuation.h"

#include "Utilities/DefaultsStore.h"
#include "Utilities/IcuRegex.h"

#include <algorithm>
#include <array>

namespace SmartTrailingPunctuation {

namespace {

const std::array<IcuRegex, 3>& singleItemPatterns()
{
    static const std::array<IcuRegex, 3> patterns = {
        // A number, also one read in groups, such as a telephone number.
        IcuRegex::compile(QStringLiteral(R"(^\+?\(?\d(?:[\d\s.,\-()/:]*\d)?$)"), Qt::CaseInsensitive).value(),
        // An e-mail address.
        IcuRegex::compile(QStringLiteral(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)"), Qt::CaseInsensitive).value(),
        // A link with a scheme, with the www prefix, or a bare host name with an optional path.
        IcuRegex::compile(
            QStringLiteral(
                R"(^(?:[a-z][a-z0-9+.\-]*://\S+|www\.\S+\.\S+|[a-z0-9\-]+(?:\.[a-z0-9\-]+)*\.[a-z]{2,}(?:[/:?#]\S*)?)$)"),
            Qt::CaseInsensitive)
            .value(),
    };
    return patterns;
}

bool isPlainToken(const QString& text)
{
    return std::none_of(text.cbegin(), text.cend(),
                        [](QChar character) { return character.isSpace() || character == QLatin1Char('.'); });
}

bool isSingleItem(const QString& text)
{
    const auto& patterns = singleItemPatterns();
    return isPlainToken(text) || std::any_of(patterns.cbegin(), patterns.cend(), [&](const IcuRegex& pattern) {
               return pattern.findsMatch(text);
           });
}

}

bool isEnabled(const DefaultsStore& defaults)
{
    const QVariant stored = defaults.value(QString::fromLatin1(settingKey));
    return stored.typeId() == QMetaType::Bool ? stored.toBool() : true;
}

QString strip(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.endsWith(QLatin1Char('.')) || trimmed.endsWith(QLatin1String(".."))) {
        return text;
    }
    const QString body = trimmed.chopped(1);
    if (body.isEmpty() || !isSingleItem(body)) {
        return text;
    }
    return body;
}

}
