#pragma once

#include <QByteArray>
#include <QSettings>
#include <QVariant>
#include <optional>

// The defaults store's file: one JSON object whose values are tagged with their type
// ({"integer": 3}, {"date": "2026-01-02T03:04:05.006Z"}, {"array": [...]}, ...), so that a
// value reads back as the same type it was stored with.
namespace DefaultsFileFormat {

// A value this version cannot read (a tag or payload another version may write, a number out of
// range), held as the tagged JSON it was read from and written back unchanged, so that no write
// drops it. Readers never see it: see `readable`.
struct UnreadableValue {
    QByteArray json;

    bool operator==(const UnreadableValue&) const = default;
};

QByteArray encode(const QVariantMap& values);
// Nothing when the bytes are not such a document; values that cannot be read are kept as
// `UnreadableValue`.
std::optional<QVariantMap> decode(const QByteArray& bytes);

// What readers see of a stored value: nothing when this version cannot read it, and lists and
// dictionaries without the elements it cannot read.
std::optional<QVariant> readable(const QVariant& stored);

// The tagged JSON a value is stored as, for keeping a value aside that its reader cannot use.
QByteArray storedForm(const QVariant& value);

// The value as it reads back from the file: integers become 64-bit, lists and maps hold
// normalised values, types the file cannot keep become text.
QVariant normalized(const QVariant& value);

// Registers the format with QSettings once and returns its handle.
QSettings::Format settingsFormat();

}

Q_DECLARE_METATYPE(DefaultsFileFormat::UnreadableValue)
