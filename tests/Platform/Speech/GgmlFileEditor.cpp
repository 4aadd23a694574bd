#include "Platform/Speech/GgmlFileEditor.h"

#include <QFile>
#include <cstring>
#include <stdexcept>

namespace {

class Cursor {
public:
    explicit Cursor(const QByteArray& bytes)
        : bytes_(bytes)
    {
    }

    template <typename Value>
    Value read()
    {
        Value value;
        std::memcpy(&value, take(sizeof value), sizeof value);
        return value;
    }

    const char* take(std::size_t count)
    {
        if (offset_ + count > static_cast<std::size_t>(bytes_.size())) {
            throw std::runtime_error("Fixture file ends early");
        }
        const char* start = bytes_.constData() + offset_;
        offset_ += count;
        return start;
    }

    bool atEnd() const { return offset_ == static_cast<std::size_t>(bytes_.size()); }

private:
    const QByteArray& bytes_;
    std::size_t offset_ = 0;
};

template <typename Value>
void append(std::vector<std::byte>& out, const Value& value)
{
    const auto* bytes = reinterpret_cast<const std::byte*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

void appendRaw(std::vector<std::byte>& out, const void* data, std::size_t count)
{
    const auto* bytes = static_cast<const std::byte*>(data);
    out.insert(out.end(), bytes, bytes + count);
}

std::size_t recordBytes(const GgmlFileEditor::Record& record)
{
    return 12 + 4 * record.dimensions.size() + record.name.size() + record.data.size();
}

} // namespace

GgmlFileEditor GgmlFileEditor::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Cannot open " + path.toStdString());
    }
    const QByteArray bytes = file.readAll();
    Cursor cursor(bytes);
    GgmlFileEditor editor;
    editor.magic = cursor.read<std::uint32_t>();
    for (std::int32_t& value : editor.hyperParameters) {
        value = cursor.read<std::int32_t>();
    }
    editor.melBands = cursor.read<std::int32_t>();
    editor.melBins = cursor.read<std::int32_t>();
    editor.melFilters.resize(static_cast<std::size_t>(editor.melBands * editor.melBins));
    std::memcpy(editor.melFilters.data(), cursor.take(editor.melFilters.size() * 4), editor.melFilters.size() * 4);
    const auto tokenCount = cursor.read<std::int32_t>();
    for (std::int32_t i = 0; i < tokenCount; ++i) {
        const auto length = cursor.read<std::uint32_t>();
        editor.tokens.emplace_back(cursor.take(length), length);
    }
    while (!cursor.atEnd()) {
        Record record;
        const auto dimensionCount = cursor.read<std::int32_t>();
        const auto nameLength = cursor.read<std::int32_t>();
        record.type = cursor.read<std::int32_t>();
        std::size_t count = 1;
        for (std::int32_t i = 0; i < dimensionCount; ++i) {
            record.dimensions.push_back(cursor.read<std::int32_t>());
            count *= static_cast<std::size_t>(record.dimensions.back());
        }
        record.name.assign(cursor.take(static_cast<std::size_t>(nameLength)), static_cast<std::size_t>(nameLength));
        const std::size_t dataBytes = record.type == 0 ? 4 * count : record.type == 1 ? 2 * count : count / 32 * 34;
        const char* data = cursor.take(dataBytes);
        record.data.assign(reinterpret_cast<const std::byte*>(data),
                           reinterpret_cast<const std::byte*>(data) + dataBytes);
        editor.records.push_back(std::move(record));
    }
    return editor;
}

GgmlFileEditor::Record& GgmlFileEditor::record(const std::string& name)
{
    for (Record& record : records) {
        if (record.name == name) {
            return record;
        }
    }
    throw std::runtime_error("No record " + name);
}

std::size_t GgmlFileEditor::vocabularyOffset() const
{
    return 4 + 4 * hyperParameters.size() + 8 + 4 * melFilters.size();
}

std::vector<std::size_t> GgmlFileEditor::recordOffsets() const
{
    std::size_t offset = vocabularyOffset() + 4;
    for (const std::string& token : tokens) {
        offset += 4 + token.size();
    }
    std::vector<std::size_t> offsets;
    for (const Record& record : records) {
        offsets.push_back(offset);
        offset += recordBytes(record);
    }
    return offsets;
}

std::vector<std::byte> GgmlFileEditor::bytes() const
{
    std::vector<std::byte> out;
    append(out, magic);
    for (std::int32_t value : hyperParameters) {
        append(out, value);
    }
    append(out, melBands);
    append(out, melBins);
    appendRaw(out, melFilters.data(), melFilters.size() * 4);
    append(out, static_cast<std::int32_t>(tokens.size()));
    for (const std::string& token : tokens) {
        append(out, static_cast<std::uint32_t>(token.size()));
        appendRaw(out, token.data(), token.size());
    }
    for (const Record& record : records) {
        append(out, static_cast<std::int32_t>(record.dimensions.size()));
        append(out, static_cast<std::int32_t>(record.name.size()));
        append(out, record.type);
        for (std::int32_t dimension : record.dimensions) {
            append(out, dimension);
        }
        appendRaw(out, record.name.data(), record.name.size());
        appendRaw(out, record.data.data(), record.data.size());
    }
    return out;
}

void GgmlFileEditor::write(const QString& path) const
{
    const std::vector<std::byte> content = bytes();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(content.data()), static_cast<qint64>(content.size()))
            != static_cast<qint64>(content.size())) {
        throw std::runtime_error("Cannot write " + path.toStdString());
    }
}
