#pragma once

#include "Platform/AtSpi/AtSpiObject.h"

class AtSpiClient;

// Secret text: no text of a protected object is read, and a field inside one is refused.
namespace AtSpiProtection {

// The object's role or subrole, by the role table's names, contains "secure" in any case.
bool isProtected(AtSpiClient& client, const AtSpiObject& object);
// One of the object's nearest `levels` ancestors is protected; the walk stops where a parent
// cannot be read.
bool hasProtectedAncestor(AtSpiClient& client, const AtSpiObject& object, int levels = 5);

}
