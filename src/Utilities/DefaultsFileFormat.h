#pragma once

#include <QByteArray>
#include <QSettings>
#include <QVariant>
#include <optional>

// The defaults store's file: one JSON object whose values are tagged with their type
// ({"integer": 3}, {"date": "2026-01-02T03:04:05.006Z"}, {"array": [...]}, ...), so that a
// value reads back as the same type it was stored with.
namespace DefaultsFileFormat {

QByteArray encode(const QVariantMap& values);
// Nothing when the bytes are not such a document; values that cannot be read are left out.
std::optional<QVariantMap> decode(const QByteArray& bytes);

// The value as it reads back from the file: integers become 64-bit, lists and maps hold
// normalised values, types the file cannot keep become text.
QVariant normalized(const QVariant& value);

// Registers the format with QSettings once and returns its handle.
QSettings::Format settingsFormat();

}
