#include "Constants/BuildConfig.h"
#include "Services/AgentHarness/AgentHarnessTrustedCertificates.h"
#include "Services/AgentHarness/SelfSignedCertificate.h"
#include "Support/TemporaryFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <gtest/gtest.h>

namespace {

QByteArray der(const QByteArray& pem)
{
    return QSslCertificate(pem, QSsl::Pem).toDer();
}

QString bundlePath(const TemporaryFolder& cache)
{
    return cache.filePath(QString::fromLatin1(BuildConfig::appIdentifier) + "/agent-harness-trusted-roots.pem");
}

}

TEST(AgentHarnessTrustedCertificates, ReadsEveryCertificateOnceInPathOrderSkippingBrokenFiles)
{
    const QByteArray first = makeSelfSignedCertificate(QStringLiteral("First"));
    const QByteArray second = makeSelfSignedCertificate(QStringLiteral("Second"));
    const QByteArray nested = makeSelfSignedCertificate(QStringLiteral("Nested"));
    TemporaryFolder authorities;
    authorities.writeFile(QStringLiteral("a-pair.crt"), first + second);
    authorities.writeFile(QStringLiteral("b-broken.crt"),
                          "-----BEGIN CERTIFICATE-----\nnot base64 at all\n"
                          "-----END CERTIFICATE-----\n");
    authorities.writeFile(QStringLiteral("c-again.crt"), second);
    authorities.writeFile(QStringLiteral("d/nested.crt"), nested);
    authorities.writeFile(QStringLiteral("e-other.pem"), makeSelfSignedCertificate(QStringLiteral("Not a crt file")));

    EXPECT_EQ(AgentHarnessTrustedCertificates::trustedRoots(authorities.path()),
              (QList<QByteArray> {der(first), der(second), der(nested)}));
}

TEST(AgentHarnessTrustedCertificates, ABrokenCertificateIsSkippedAndTheRestOfItsFileRead)
{
    const QByteArray kept = makeSelfSignedCertificate(QStringLiteral("Kept"));
    TemporaryFolder authorities;
    authorities.writeFile(QStringLiteral("mixed.crt"),
                          "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n" + kept);

    EXPECT_EQ(AgentHarnessTrustedCertificates::trustedRoots(authorities.path()), QList<QByteArray> {der(kept)});
}

TEST(AgentHarnessTrustedCertificates, ThePemFileHoldsEachCertificateAndIsRewrittenOnlyWhenItChanges)
{
    const QByteArray first = makeSelfSignedCertificate(QStringLiteral("First"));
    const QByteArray second = makeSelfSignedCertificate(QStringLiteral("Second"));
    TemporaryFolder authorities;
    TemporaryFolder cache;
    authorities.writeFile(QStringLiteral("roots.crt"), first + second);

    const std::optional<QString> file =
        AgentHarnessTrustedCertificates::exportedBundle(authorities.path(), cache.path());
    ASSERT_EQ(file, bundlePath(cache));
    const QByteArray content =
        AgentHarnessTrustedCertificates::pem(der(first)) + AgentHarnessTrustedCertificates::pem(der(second));
    EXPECT_EQ(cache.readFile(QString::fromLatin1(BuildConfig::appIdentifier) + "/agent-harness-trusted-roots.pem"),
              content);
    EXPECT_EQ(QSslCertificate::fromData(content, QSsl::Pem).size(), 2);

    const QDateTime earlier = QDateTime::currentDateTimeUtc().addDays(-3);
    {
        QFile written(*file);
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        ASSERT_TRUE(written.setFileTime(earlier, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(AgentHarnessTrustedCertificates::exportedBundle(authorities.path(), cache.path()), file);
    EXPECT_EQ(QFileInfo(*file).lastModified().toSecsSinceEpoch(), earlier.toSecsSinceEpoch());

    authorities.writeFile(QStringLiteral("roots.crt"), first);
    EXPECT_EQ(AgentHarnessTrustedCertificates::exportedBundle(authorities.path(), cache.path()), file);
    EXPECT_EQ(cache.readFile(QString::fromLatin1(BuildConfig::appIdentifier) + "/agent-harness-trusted-roots.pem"),
              AgentHarnessTrustedCertificates::pem(der(first)));
}

TEST(AgentHarnessTrustedCertificates, WithoutCertificatesNoFileIsWritten)
{
    TemporaryFolder authorities;
    TemporaryFolder cache;
    authorities.writeFile(QStringLiteral("broken.crt"), "nothing here");

    EXPECT_EQ(AgentHarnessTrustedCertificates::exportedBundle(authorities.path(), cache.path()), std::nullopt);
    EXPECT_EQ(AgentHarnessTrustedCertificates::exportedBundle(authorities.filePath("missing"), cache.path()),
              std::nullopt);
    EXPECT_TRUE(cache.entries().isEmpty());
}

TEST(AgentHarnessTrustedCertificates, PemBlocksHaveLinesOfSixtyFourCharacters)
{
    const QByteArray block = AgentHarnessTrustedCertificates::pem(QByteArray(1000, '\x5a'));
    QList<QByteArray> lines = block.split('\n');
    ASSERT_EQ(lines.takeLast(), QByteArray()); // the block ends in a line feed
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines.first(), "-----BEGIN CERTIFICATE-----");
    EXPECT_EQ(lines.last(), "-----END CERTIFICATE-----");
    for (int line = 1; line <= 20; ++line) {
        EXPECT_EQ(lines[line].size(), 64);
    }
    EXPECT_EQ(lines[21].size(), 56);
    EXPECT_EQ(QByteArray::fromBase64(lines.mid(1, 21).join()), QByteArray(1000, '\x5a'));
}
