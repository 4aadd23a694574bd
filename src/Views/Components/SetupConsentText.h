#pragma once

#include "Models/SetupConsent.h"

#include <QString>

// What each cloud consent is called and the sentence that explains what it lets go.
namespace SetupConsentText {

QString title(SetupConsent consent);
QString sentence(SetupConsent consent);

}
