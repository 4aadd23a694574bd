#pragma once

#include <QNetworkReply>
#include <QString>
#include <stdexcept>
#include <string>

// A transfer that ended without an HTTP status: no connection, a time-out, a cancellation.
// Qt ends an expired transfer and a cancelled one alike with OperationCanceledError, so the
// time-out is recorded by the session's own timer and told here.
class HTTPTransportError : public std::exception {
public:
    HTTPTransportError(QNetworkReply::NetworkError code, QString message, bool timedOut);

    QNetworkReply::NetworkError code() const { return code_; }
    // Qt's own sentence for the failure.
    QString message() const { return message_; }
    // The request's time-out passed before the server answered.
    bool timedOut() const { return timedOut_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    QNetworkReply::NetworkError code_;
    QString message_;
    bool timedOut_;
    std::string description_;
};
