#include "Platform/AtSpi/AtSpiProtection.h"

#include "Platform/AtSpi/AtSpiClient.h"

namespace AtSpiProtection {

bool isProtected(AtSpiClient& client, const AtSpiObject& object)
{
    const std::optional<AccessibilityRole> role = client.accessibilityRole(object);
    if (!role) {
        return false;
    }
    const QLatin1String secure("secure");
    return role->role.contains(secure, Qt::CaseInsensitive)
        || (role->subrole && role->subrole->contains(secure, Qt::CaseInsensitive));
}

bool hasProtectedAncestor(AtSpiClient& client, const AtSpiObject& object, int levels)
{
    AtSpiObject current = object;
    for (int level = 0; level < levels; ++level) {
        const std::optional<AtSpiObject> above = client.parent(current);
        if (!above) {
            return false;
        }
        if (isProtected(client, *above)) {
            return true;
        }
        current = *above;
    }
    return false;
}

}
