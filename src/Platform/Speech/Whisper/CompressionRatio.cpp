#include "Platform/Speech/Whisper/CompressionRatio.h"

#include <QByteArray>

namespace Speech {

namespace {

// qCompress puts the uncompressed length in front of the zlib stream.
constexpr qsizetype lengthPrefixBytes = 4;

} // namespace

double compressionRatio(std::string_view text)
{
    if (text.empty()) {
        return 0.0;
    }
    const QByteArray compressed = qCompress(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
    return static_cast<double>(text.size()) / static_cast<double>(compressed.size() - lengthPrefixBytes);
}

} // namespace Speech
