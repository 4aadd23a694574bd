#pragma once

#include <QByteArray>
#include <QString>

// Proves that a release archive is the maker's: an Ed25519 signature over the release's version
// and digest, checked against the public key the build was configured with. The private key
// never leaves the maker's release machine.
namespace UpdateSignature {

// What the maker signs: "tarvik-update\n<version>\n<sha256>\n".
QByteArray signedMessage(const QString& version, const QString& sha256);

// Whether the base64 text holds a 64-byte signature of the message by the 32-byte public key.
// An empty or malformed key verifies nothing.
bool verify(const QByteArray& publicKey, const QByteArray& signatureBase64, const QString& version,
            const QString& sha256);

// The build's public key, raw; empty when the build was configured without one.
QByteArray configuredPublicKey();

}
