#include "Utilities/Json.h"

namespace Json {

std::optional<json> parse(const QByteArray& bytes)
{
    json document = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (document.is_discarded()) {
        return std::nullopt;
    }
    return document;
}

QByteArray dump(const json& value)
{
    // Objects are ordered maps, so their keys come out sorted.
    return QByteArray::fromStdString(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

QString isoDate(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> parseIsoDate(const QString& text)
{
    QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!date.isValid()) {
        date = QDateTime::fromString(text, Qt::ISODate);
    }
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date.toUTC();
}

}
