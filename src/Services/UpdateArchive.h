#pragma once

#include <QString>

// A release archive (.tar.xz of one folder) taken apart safely. Nothing in it may reach outside
// the folder it is unpacked into, nor a link out of the top folder it lies in: absolute names,
// "..", links that lead out, hard links, devices and fifos refuse the whole archive, and set-id
// bits are dropped.
namespace UpdateArchive {

// Reads the whole listing without writing anything; throws UpdateError verificationFailed for an
// archive that cannot be read or holds an entry it refuses.
void verifyListing(const QString& archivePath);

// Unpacks into an existing empty folder; throws UpdateError mountFailed. Run verifyListing first.
void unpack(const QString& archivePath, const QString& folder);

}
