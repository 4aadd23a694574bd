#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>

// A dotted version of the running system as three numbers. On Linux it is the C library's
// version (2.36 reads as 2.36.0): that, not the distribution, decides whether a self-contained
// release runs.
struct SystemVersion {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;

    auto operator<=>(const SystemVersion&) const = default;

    // Forgiving: pieces split at "." with empty ones dropped, each a decimal integer with an
    // optional sign or else 0, missing ones 0, those past the third ignored.
    static SystemVersion parse(const QString& dotted);

    static SystemVersion running();
};
