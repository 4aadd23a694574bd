#include "Services/KeptHistoryText.h"

#include "Utilities/Json.h"

#include <algorithm>

namespace {

void addDecodedStrings(const Json::json& value, QByteArrayList& texts)
{
    if (value.is_string()) {
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(value.get<std::string>()),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && !decoded.decoded.isEmpty()) {
            texts.append(decoded.decoded);
        }
    } else if (value.is_structured()) {
        for (const Json::json& element : value) {
            addDecodedStrings(element, texts);
        }
    }
}

}

KeptHistoryText::KeptHistoryText(const QByteArray& copy)
    : texts_ {copy}
{
    if (const std::optional<Json::json> document = Json::parse(copy)) {
        addDecodedStrings(*document, texts_);
    }
}

bool KeptHistoryText::names(const QString& fileName) const
{
    const QByteArray name = fileName.toUtf8();
    return !name.isEmpty()
        && std::any_of(texts_.cbegin(), texts_.cend(), [&](const QByteArray& text) { return text.contains(name); });
}
