#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// The two transfers of an installation: the release archive, written to a file as it arrives,
// and its small detached signature.
namespace UpdateDownload {

struct Progress {
    qint64 written = 0;
    std::optional<qint64> total; // none when the server gives no size
};

// Whatever body the server sends is kept, an error page too (the digest then refuses it).
// Throws UpdateError downloadFailed when the transfer or the file fails.
QCoro::Task<> toFile(QNetworkAccessManager& session, QUrl url, QString destination,
                     QList<QSslCertificate> extraCertificateAuthorities, std::function<void(Progress)> onProgress);

// The body of a 200 answer of at most 4 KiB from the same origin; none otherwise.
QCoro::Task<std::optional<QByteArray>> smallFile(QNetworkAccessManager& session, QUrl url,
                                                 QList<QSslCertificate> extraCertificateAuthorities);

}
