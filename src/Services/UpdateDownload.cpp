#include "Services/UpdateDownload.h"

#include "Services/UpdateError.h"
#include "Utilities/DeleteLater.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <memory>

namespace {

constexpr qint64 largestSmallFile = 4 * 1024;

using Reply = std::unique_ptr<QNetworkReply, DeleteLater>;

QNetworkRequest requestFor(const QUrl& url, const QList<QSslCertificate>& extraCertificateAuthorities)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(extraCertificateAuthorities);
    request.setSslConfiguration(tls);
    return request;
}

// Qt reports an HTTP error status as an error of the reply as well; such a reply is the server's
// whole answer. Every other error broke the transfer off, before the headers or after them.
bool isErrorStatus(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError
            && error != QNetworkReply::ContentReSendError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError)
        || error == QNetworkReply::ProtocolInvalidOperationError
        || error == QNetworkReply::ProxyAuthenticationRequiredError;
}

}

QCoro::Task<> UpdateDownload::toFile(QNetworkAccessManager& session, QUrl url, QString destination,
                                     QList<QSslCertificate> extraCertificateAuthorities,
                                     std::function<void(Progress)> onProgress)
{
    QFile file(destination);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw UpdateError::downloadFailed(file.errorString());
    }
    const Reply reply(session.get(requestFor(url, extraCertificateAuthorities)));
    bool written = true;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&file, &written, source = reply.get()] {
        const QByteArray bytes = source->readAll();
        written = written && file.write(bytes) == bytes.size();
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&onProgress](qint64 received, qint64 total) {
                         onProgress({received, total > 0 ? std::optional(total) : std::nullopt});
                     });
    co_await reply.get();
    const QByteArray rest = reply->readAll();
    written = written && file.write(rest) == rest.size() && file.flush();
    if (reply->error() != QNetworkReply::NoError && !isErrorStatus(reply->error())) {
        throw UpdateError::downloadFailed(reply->errorString());
    }
    if (!written) {
        throw UpdateError::downloadFailed(file.errorString());
    }
}

QCoro::Task<std::optional<QByteArray>> UpdateDownload::smallFile(QNetworkAccessManager& session, QUrl url,
                                                                 QList<QSslCertificate> extraCertificateAuthorities)
{
    QNetworkRequest request = requestFor(url, extraCertificateAuthorities);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    const Reply reply(session.get(request));
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&tooLarge, source = reply.get()](qint64 received, qint64 total) {
                         if (received > largestSmallFile || total > largestSmallFile) {
                             tooLarge = true;
                             source->abort();
                         }
                     });
    co_await reply.get();
    const QByteArray body = reply->readAll();
    if (tooLarge || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200
        || reply->error() != QNetworkReply::NoError || body.size() > largestSmallFile) {
        co_return std::nullopt;
    }
    co_return body;
}
