#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Where the update service lives. Release archives are configured with its https address;
// distribution packages and source builds leave it empty and so never check for updates.
namespace UpdateServiceAddress {

// The address a setting gives: spaces and tabs around it are ignored (line breaks are not);
// empty text, an unfilled "$(…)" placeholder, or anything but an https address with a host
// gives none.
std::optional<QUrl> fromSetting(const QString& setting);

// The build's address, read once.
const std::optional<QUrl>& configured();

// "updates/latest.json" under the address, joined as path components: /api gives
// /api/updates/latest.json, and a trailing slash gets no second one.
QUrl manifestURL(const QUrl& website);

}
