#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The certificate authorities an administrator added to this computer, in one PEM file for
// agent tools on a JavaScript runtime: those check TLS against the runtime's own list, never
// against the system's, and are pointed at the file with NODE_EXTRA_CA_CERTS.
//
//     if (const auto file = AgentHarnessTrustedCertificates::exportedBundle()) {
//         environment.insert("NODE_EXTRA_CA_CERTS", *file);
//     }
//
// The system's own authorities are left out: the runtimes carry those already.
namespace AgentHarnessTrustedCertificates {

// Where administrators put their own authorities for update-ca-certificates.
QString administratorFolder();
// The user's cache folder, in which the file lives under the app's id.
QString cacheFolder();

// Writes the file when its content changed and answers its path; nothing when there is no
// certificate or the file cannot be made.
std::optional<QString> exportedBundle(const QString& certificateFolder = administratorFolder(),
                                      const QString& cacheFolder = AgentHarnessTrustedCertificates::cacheFolder());

// The DER bytes of every certificate in the folder's "*.crt" files (searched through
// subfolders, in path order; a file may hold several), each once. An unreadable file or
// certificate is skipped.
QList<QByteArray> trustedRoots(const QString& certificateFolder);

// One certificate as a PEM block: Base64 in lines of 64, every line ending in a line feed.
QByteArray pem(const QByteArray& der);

}
