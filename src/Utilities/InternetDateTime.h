#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Reads an internet date and time, strictly: a date, "T", a time with seconds, then "Z" or an
// offset of ±hh:mm (2025-03-01T09:30:00Z). A bare date, fractional seconds or anything around
// the text gives nothing. (Json::parseIsoDate is the lenient reader for stored documents.)
namespace InternetDateTime {

std::optional<QDateTime> parse(const QString& text);

}
