#include "Services/AgentHarness/AgentHarnessTrustedCertificates.h"

#include "Constants/BuildConfig.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <memory>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace AgentHarnessTrustedCertificates {

namespace {

const QString fileName = QStringLiteral("agent-harness-trusted-roots.pem");

// Certificates are never encrypted; an encrypted block must not make OpenSSL ask a terminal.
int noPassword(char*, int, int, void*)
{
    return 0;
}

QByteArray derBytes(X509* certificate)
{
    const int length = i2d_X509(certificate, nullptr);
    if (length <= 0) {
        return {};
    }
    QByteArray der(length, Qt::Uninitialized);
    auto* cursor = reinterpret_cast<unsigned char*>(der.data());
    return i2d_X509(certificate, &cursor) == length ? der : QByteArray();
}

QList<QByteArray> certificatesIn(const QByteArray& file)
{
    QList<QByteArray> certificates;
    const std::unique_ptr<BIO, decltype(&BIO_free)> input(BIO_new_mem_buf(file.constData(), int(file.size())),
                                                          &BIO_free);
    if (!input) {
        return certificates;
    }
    // A block that does not parse is passed over; the reader always moves past it, and the
    // loop ends when a read consumes nothing.
    for (size_t left = BIO_ctrl_pending(input.get()); left > 0;) {
        const std::unique_ptr<X509, decltype(&X509_free)> certificate(
            PEM_read_bio_X509(input.get(), nullptr, &noPassword, nullptr), &X509_free);
        if (certificate) {
            if (QByteArray der = derBytes(certificate.get()); !der.isEmpty()) {
                certificates.append(std::move(der));
            }
        }
        const size_t stillLeft = BIO_ctrl_pending(input.get());
        if (stillLeft >= left) {
            break;
        }
        left = stillLeft;
    }
    return certificates;
}

QStringList certificateFiles(const QString& folder)
{
    QStringList files;
    QDirIterator entries(folder, {QStringLiteral("*.crt")}, QDir::Files | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        files.append(entries.next());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}

QString administratorFolder()
{
    return QStringLiteral("/usr/local/share/ca-certificates");
}

QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

QList<QByteArray> trustedRoots(const QString& certificateFolder)
{
    QList<QByteArray> roots;
    for (const QString& path : certificateFiles(certificateFolder)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (QByteArray& der : certificatesIn(file.readAll())) {
            if (!roots.contains(der)) {
                roots.append(std::move(der));
            }
        }
    }
    return roots;
}

QByteArray pem(const QByteArray& der)
{
    constexpr qsizetype lineLength = 64;
    const QByteArray base64 = der.toBase64();
    QByteArray block = "-----BEGIN CERTIFICATE-----\n";
    for (qsizetype start = 0; start < base64.size(); start += lineLength) {
        block += base64.mid(start, lineLength);
        block += '\n';
    }
    block += "-----END CERTIFICATE-----\n";
    return block;
}

std::optional<QString> exportedBundle(const QString& certificateFolder, const QString& cacheFolder)
{
    const QList<QByteArray> roots = trustedRoots(certificateFolder);
    if (roots.isEmpty() || cacheFolder.isEmpty()) {
        return std::nullopt;
    }
    const QString folder = cacheFolder + QLatin1Char('/') + QString::fromLatin1(BuildConfig::appIdentifier);
    const QString path = folder + QLatin1Char('/') + fileName;

    QByteArray content;
    for (const QByteArray& der : roots) {
        content += pem(der);
    }
    if (!QDir().mkpath(folder)) {
        return std::nullopt;
    }
    if (QFile existing(path); existing.open(QIODevice::ReadOnly) && existing.readAll() == content) {
        return path;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        return std::nullopt;
    }
    return path;
}

}
