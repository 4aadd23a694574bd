#include "Platform/AtSpi/WritingFocus.h"

#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/AtSpiFocusTracker.h"

bool WritingFocus::matches(const Reading& reading) const
{
    const std::optional<std::pair<AtSpiObject, qint64>> current = reading(source);
    return current && current->second == pid && current->first == element;
}

bool WritingFocus::isCurrent() const
{
    return matches([processId = pid](Source source) -> std::optional<std::pair<AtSpiObject, qint64>> {
        AtSpiFocusTracker& tracker = AtSpiFocusTracker::shared();
        if (source == Source::systemWide) {
            const std::optional<AtSpiFocusTracker::Focus> desktop = tracker.latestFocus();
            return desktop ? std::optional(std::pair(desktop->object, desktop->processId)) : std::nullopt;
        }
        const std::optional<AtSpiObject> focused = tracker.focusedObject(processId);
        const std::optional<qint64> owner = focused ? AtSpiClient::shared().processId(focused->service) : std::nullopt;
        return owner ? std::optional(std::pair(*focused, *owner)) : std::nullopt;
    });
}
