#include "Utilities/DefaultsFileFormat.h"

#include "Utilities/Json.h"

#include <QDateTime>
#include <QFileDevice>
#include <QIODevice>
#include <limits>
#include <sys/stat.h>

namespace DefaultsFileFormat {

namespace {

using nlohmann::json;

json encodeValue(const QVariant& value);

bool isUnreadable(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<UnreadableValue>();
}

json encodeList(const QVariantList& list)
{
    json array = json::array();
    for (const auto& element : list) {
        array.push_back(encodeValue(element));
    }
    return array;
}

json encodeMap(const QVariantMap& map)
{
    json object = json::object();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        object[it.key().toStdString()] = encodeValue(it.value());
    }
    return object;
}

json encodeValue(const QVariant& value)
{
    if (isUnreadable(value)) {
        return Json::parse(value.value<UnreadableValue>().json).value_or(json());
    }
    switch (value.typeId()) {
    case QMetaType::Bool: return {{"bool", value.toBool()}};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char: return {{"integer", value.toLongLong()}};
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: return {{"integer", static_cast<qint64>(value.toULongLong())}};
    case QMetaType::Double:
    case QMetaType::Float: return {{"double", value.toDouble()}};
    case QMetaType::QByteArray: return {{"bytes", value.toByteArray().toBase64().toStdString()}};
    case QMetaType::QDateTime: return {{"date", value.toDateTime().toUTC().toString(Qt::ISODateWithMs).toStdString()}};
    case QMetaType::QVariantList:
    case QMetaType::QStringList: return {{"array", encodeList(value.toList())}};
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: return {{"dictionary", encodeMap(value.toMap())}};
    default: return {{"text", value.toString().toStdString()}};
    }
}

std::optional<QVariant> decodeValue(const json& tagged);

QVariant decodeOrKeep(const json& tagged)
{
    if (auto value = decodeValue(tagged)) {
        return *value;
    }
    return QVariant::fromValue(UnreadableValue {Json::dump(tagged)});
}

QVariantList decodeList(const json& array)
{
    QVariantList list;
    for (const auto& element : array) {
        list.append(decodeOrKeep(element));
    }
    return list;
}

QVariantMap decodeMap(const json& object)
{
    QVariantMap map;
    for (auto it = object.begin(); it != object.end(); ++it) {
        map.insert(QString::fromStdString(it.key()), decodeOrKeep(it.value()));
    }
    return map;
}

std::optional<QVariant> decodeValue(const json& tagged)
{
    if (!tagged.is_object() || tagged.size() != 1) {
        return std::nullopt;
    }
    const std::string& tag = tagged.begin().key();
    const json& payload = tagged.begin().value();
    if (tag == "bool" && payload.is_boolean()) {
        return QVariant(payload.get<bool>());
    }
    if (tag == "integer" && payload.is_number_integer()
        && !(payload.is_number_unsigned() && payload.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))) {
        return QVariant(payload.get<qint64>());
    }
    if (tag == "double" && payload.is_number()) {
        return QVariant(payload.get<double>());
    }
    if (tag == "text" && payload.is_string()) {
        return QVariant(QString::fromStdString(payload.get<std::string>()));
    }
    if (tag == "bytes" && payload.is_string()) {
        return QVariant(QByteArray::fromBase64(QByteArray::fromStdString(payload.get<std::string>())));
    }
    if (tag == "date" && payload.is_string()) {
        const auto date = QDateTime::fromString(QString::fromStdString(payload.get<std::string>()), Qt::ISODateWithMs);
        return date.isValid() ? std::optional<QVariant>(QVariant(date)) : std::nullopt;
    }
    if (tag == "array" && payload.is_array()) {
        return QVariant(decodeList(payload));
    }
    if (tag == "dictionary" && payload.is_object()) {
        return QVariant(decodeMap(payload));
    }
    return std::nullopt;
}

bool readSettings(QIODevice& device, QSettings::SettingsMap& map)
{
    auto values = decode(device.readAll());
    if (!values) {
        return false;
    }
    map = *values;
    return true;
}

// The file holds transcripts among its values: readable by the user only. Set on the file being
// written (the temporary one that replaces the old), so that it is never readable by others, not
// even briefly, and a file written before with wider permissions is tightened.
bool writeSettings(QIODevice& device, const QSettings::SettingsMap& map)
{
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (file != nullptr && ::fchmod(file->handle(), S_IRUSR | S_IWUSR) != 0) {
        return false;
    }
    const QByteArray bytes = encode(map);
    return device.write(bytes) == bytes.size();
}

}

QVariant normalized(const QVariant& value)
{
    if (isUnreadable(value)) {
        return value;
    }
    return decodeValue(encodeValue(value)).value_or(QVariant());
}

std::optional<QVariant> readable(const QVariant& stored)
{
    if (isUnreadable(stored)) {
        return std::nullopt;
    }
    if (stored.typeId() == QMetaType::QVariantList) {
        QVariantList list;
        for (const auto& element : stored.toList()) {
            if (auto read = readable(element)) {
                list.append(*read);
            }
        }
        return QVariant(list);
    }
    if (stored.typeId() == QMetaType::QVariantMap) {
        QVariantMap map;
        const QVariantMap storedMap = stored.toMap();
        for (auto it = storedMap.cbegin(); it != storedMap.cend(); ++it) {
            if (auto read = readable(it.value())) {
                map.insert(it.key(), *read);
            }
        }
        return QVariant(map);
    }
    return stored;
}

QByteArray storedForm(const QVariant& value)
{
    return Json::dump(encodeValue(value));
}

QByteArray encode(const QVariantMap& values)
{
    return QByteArray::fromStdString(encodeMap(values).dump(2));
}

std::optional<QVariantMap> decode(const QByteArray& bytes)
{
    if (bytes.trimmed().isEmpty()) {
        return QVariantMap();
    }
    const std::optional<json> document = Json::parse(bytes);
    if (!document || !document->is_object()) {
        return std::nullopt;
    }
    return decodeMap(*document);
}

QSettings::Format settingsFormat()
{
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("json"), readSettings, writeSettings);
    return format;
}

}
