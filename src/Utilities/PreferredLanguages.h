#pragma once

#include <QStringList>

// The user's preferred languages, most preferred first, as locale names ("nb-NO", "en-US"): the
// one source for every feature that follows them.
namespace PreferredLanguages {

QStringList names();

}
