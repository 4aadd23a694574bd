#include "Services/ModelFileDownload.h"

#include "Services/ModelDownloadError.h"
#include "Utilities/CancellationError.h"
#include "Utilities/DeleteLater.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <memory>
#include <optional>

namespace {

// A connection that sends nothing for this long is given up; the part is kept for a resume.
constexpr int stallTimeoutMilliseconds = 60'000;

// "bytes <first>-<last>/<size>": the first byte and the whole file's size; nothing when the
// header is missing or reads otherwise.
std::optional<std::pair<qint64, qint64>> contentRange(const QByteArray& header)
{
    static const QRegularExpression shape(QStringLiteral(R"(^bytes (\d+)-\d+/(\d+)$)"));
    const QRegularExpressionMatch match = shape.match(QString::fromLatin1(header.trimmed()));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return std::pair(match.captured(1).toLongLong(), match.captured(2).toLongLong());
}

// Where the body of one reply goes in the part file, decided once its status is known.
struct Placement {
    bool decided = false;
    bool keepsBody = false;
    qint64 offset = 0; // bytes of the file before this reply's body
    std::optional<qint64> total; // the whole file's size as announced
};

Placement placementFor(const QNetworkReply& reply, qint64 resumedFrom)
{
    Placement placement;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A redirect's own body is no part of the file; the answer of its target decides.
    placement.decided = status < 300 || status >= 400;
    if (status == 200) {
        placement.keepsBody = true;
        const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) {
            placement.total = length.toLongLong();
        }
    } else if (status == 206) {
        const auto range = contentRange(reply.rawHeader("Content-Range"));
        placement.keepsBody = range && range->first == resumedFrom;
        placement.offset = resumedFrom;
        if (placement.keepsBody) {
            placement.total = range->second;
        }
    }
    return placement;
}

}

QCoro::Task<> ModelFileDownload::fetch(QNetworkAccessManager& session, QUrl url, QString destination,
                                       ProgressHandler onProgress, std::stop_token cancellation)
{
    const QString fileName = QFileInfo(destination).fileName();
    const QString partPath = destination + QStringLiteral(".part");
    // A second round only when the server refuses to continue the part it was offered.
    for (int round = 0;; ++round) {
        if (cancellation.stop_requested()) {
            throw CancellationError();
        }
        QFile part(partPath);
        if (!part.open(QIODevice::ReadWrite)) {
            throw ModelDownloadError(QStringLiteral("Could not write %1: %2").arg(partPath, part.errorString()));
        }
        const qint64 resumedFrom = part.size();

        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setTransferTimeout(stallTimeoutMilliseconds);
        if (resumedFrom > 0) {
            request.setRawHeader("Range", "bytes=" + QByteArray::number(resumedFrom) + '-');
        }
        const std::unique_ptr<QNetworkReply, DeleteLater> reply(session.get(request));

        Placement placement;
        bool written = true;
        const auto decide = [&, source = reply.get()] {
            if (!placement.decided) {
                placement = placementFor(*source, resumedFrom);
                if (placement.keepsBody) {
                    written = part.resize(placement.offset) && part.seek(placement.offset);
                }
            }
        };
        // Progress goes with the bytes written: Qt's own progress signal is held back for the
        // first tenth of a second and so says nothing of a transfer that stalls early.
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&, source = reply.get()] {
            decide();
            const QByteArray bytes = source->readAll();
            if (!placement.keepsBody || !written) {
                return;
            }
            written = part.write(bytes) == bytes.size();
            if (placement.total && onProgress) {
                onProgress(part.pos(), *placement.total);
            }
        });
        // Queued: the coroutine must not resume inside request_stop().
        const std::stop_callback onCancel(cancellation, [source = reply.get()] {
            QMetaObject::invokeMethod(source, &QNetworkReply::abort, Qt::QueuedConnection);
        });

        co_await reply.get();
        decide();
        const QByteArray rest = reply->readAll();
        if (placement.keepsBody && written) {
            written = part.write(rest) == rest.size();
        }
        written = part.flush() && written;
        const qint64 partSize = part.size();
        part.close();

        if (cancellation.stop_requested()) {
            throw CancellationError();
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            throw ModelDownloadError(
                QStringLiteral("The download of %1 failed: %2").arg(fileName, reply->errorString()));
        }
        if (!placement.keepsBody) {
            // A server that will not continue the part it was offered gets one round from the start.
            if (resumedFrom > 0 && (status.toInt() == 416 || status.toInt() == 206)) {
                QFile::remove(partPath);
                if (round == 0) {
                    continue;
                }
            }
            throw ModelDownloadError(
                QStringLiteral("The download of %1 failed: the server answered %2.").arg(fileName).arg(status.toInt()));
        }
        if (!written) {
            throw ModelDownloadError(QStringLiteral("Could not write %1: %2").arg(partPath, part.errorString()));
        }
        if (!placement.total) {
            throw ModelDownloadError(
                QStringLiteral("The download of %1 failed: the server did not say how large it is.").arg(fileName));
        }
        if (partSize != *placement.total) {
            const QString reason = reply->error() != QNetworkReply::NoError
                ? reply->errorString()
                : QStringLiteral("the transfer ended early");
            throw ModelDownloadError(
                QStringLiteral("The download of %1 stopped after %2 of %3 bytes (%4); trying again "
                               "continues from there.")
                    .arg(fileName)
                    .arg(partSize)
                    .arg(*placement.total)
                    .arg(reason));
        }
        QFile::remove(destination);
        if (!QFile::rename(partPath, destination)) {
            throw ModelDownloadError(QStringLiteral("Could not move %1 into place.").arg(fileName));
        }
        co_return;
    }
}
