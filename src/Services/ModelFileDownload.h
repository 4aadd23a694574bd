#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <stop_token>

class QNetworkAccessManager;

// Fetches one file of a speech model. The bytes go to "<destination>.part", which becomes the
// destination only once it holds exactly as many bytes as the server announced; a part left by
// an earlier attempt is continued with a Range request where the server allows it. Redirects
// are followed, but never from https to http.
//
//     co_await ModelFileDownload::fetch(session, url, folder + "/model.safetensors", onProgress, stop.get_token());
//
// Runs on the main thread. Throws ModelDownloadError with a sentence for the user, and
// CancellationError once the token asks it to stop; the part stays for the next attempt.
namespace ModelFileDownload {

// Bytes of the whole file so far (a resumed part included) and its announced size.
using ProgressHandler = std::function<void(qint64 received, qint64 total)>;

QCoro::Task<> fetch(QNetworkAccessManager& session, QUrl url, QString destination, ProgressHandler onProgress,
                    std::stop_token cancellation);

}
