#include "Support/Speech/WhisperModelWriter.h"
#include "Support/TemporaryFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

using Speech::GgmlType;

namespace {

QByteArray sha256Of(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly) && hash.addData(&file)) << path.toStdString();
    return hash.result().toHex();
}

// The parity goldens were computed on models with these digests, so the writer must make them
// byte for byte: every draw of the random stream, the half rounding and the quantiser count.
TEST(WhisperModelWriter, WritesTheModelsTheGoldensWereComputedOn)
{
    const struct {
        GgmlType weights;
        QByteArray sha256;
    } cases[] = {
        {GgmlType::f32, "7b592850fcc8a5c74cf9a99778123a6af54fa5919fd991b4604422b1dccbb8c3"},
        {GgmlType::f16, "49ec32c9b326dacd1ef28eb20a661e9863ec16ec7e49c95feb16d72b37646fce"},
        {GgmlType::q8_0, "67bb2dbdf678130339182dd19248bf9a49025b1998ab08e189f197db05a48220"},
    };
    const TemporaryFolder folder;
    for (const auto& [weights, sha256] : cases) {
        SCOPED_TRACE(Speech::ggmlTypeName(weights));
        const QString path = folder.filePath("micro.bin");
        writeRandomWhisperModel({.size = "micro", .english = true, .weights = weights}, path.toStdString());
        EXPECT_EQ(sha256Of(path), sha256);
    }
}

TEST(WhisperModelWriter, RefusesSizesAndTypesItDoesNotMake)
{
    const TemporaryFolder folder;
    const std::string path = folder.filePath("model.bin").toStdString();
    EXPECT_THROW(writeRandomWhisperModel({.size = "huge"}, path), std::invalid_argument);
    EXPECT_THROW(writeRandomWhisperModel({.weights = GgmlType::q4_0}, path), std::invalid_argument);
    EXPECT_FALSE(folder.exists("model.bin"));
}

} // namespace
