#include "Utilities/Json.h"

#include <string_view>

namespace Json {

std::optional<QUuid> uuidFromText(const QString& text)
{
    static constexpr std::string_view pattern = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    if (text.size() != qsizetype(pattern.size())) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        const char16_t character = text[qsizetype(index)].unicode();
        const bool isHexDigit = (character >= u'0' && character <= u'9') || (character >= u'a' && character <= u'f')
            || (character >= u'A' && character <= u'F');
        if (pattern[index] == '-' ? character != u'-' : !isHexDigit) {
            return std::nullopt;
        }
    }
    return QUuid::fromString(text);
}

namespace {

thread_local bool exportFormActive = false;

}

ExportForm::ExportForm()
    : previous_(exportFormActive)
{
    exportFormActive = true;
}

ExportForm::~ExportForm()
{
    exportFormActive = previous_;
}

bool ExportForm::isActive()
{
    return exportFormActive;
}

QString isoDateWholeSeconds(const QDateTime& date)
{
    // The ISO form without milliseconds takes the seconds field as it stands, which cuts rather
    // than rounds.
    return date.toUTC().toString(Qt::ISODate);
}

std::optional<json> parse(const QByteArray& bytes)
{
    // The parser itself keeps its own stack, so it reads any depth; the callback only notes one
    // too deep, and drops what lies below it.
    bool tooDeep = false;
    const json::parser_callback_t depthCheck = [&tooDeep](int depth, json::parse_event_t event, json&) {
        const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (tooDeep || (opens && depth >= maximumNesting)) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    json document = json::parse(bytes.constBegin(), bytes.constEnd(), depthCheck, false);
    if (document.is_discarded() || tooDeep) {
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
