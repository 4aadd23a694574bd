#include "Services/HTTPTransportError.h"

HTTPTransportError::HTTPTransportError(QNetworkReply::NetworkError code, QString message, bool timedOut)
    : code_(code)
    , message_(std::move(message))
    , timedOut_(timedOut)
    , description_(message_.toStdString())
{
}
