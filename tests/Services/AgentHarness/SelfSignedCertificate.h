#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <stdexcept>

// A fresh self-signed certificate in PEM, made by the openssl command.
inline QByteArray makeSelfSignedCertificate(const QString& name)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), QStringLiteral("/dev/null"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=") + name, QStringLiteral("-days"), QStringLiteral("1")});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        throw std::runtime_error("openssl could not make a certificate");
    }
    return openssl.readAllStandardOutput();
}
