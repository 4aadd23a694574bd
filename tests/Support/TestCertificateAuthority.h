#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

// A throwaway certificate authority made for one test, and a server certificate it signed for
// 127.0.0.1 and localhost: the server side of a loopback HTTPS server, and the one authority a
// client under test is told to trust.
class TestCertificateAuthority {
public:
    TestCertificateAuthority();

    const QSslCertificate& authority() const { return authority_; }
    // The server's certificate and key, ready for a TLS server.
    QSslConfiguration serverConfiguration() const;

private:
    QSslCertificate authority_;
    QSslCertificate serverCertificate_;
    QSslKey serverKey_;
};
