#include "Services/Fields/InterfaceSurfaceDetector.h"

#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/X11/AppIdentity.h"
#include "Services/Fields/WritingFields.h"
#include "Utilities/MainThread.h"

#include <QCoreApplication>

InterfaceSurfaceDetector::InterfaceSurfaceDetector(std::function<bool()> isTrusted)
    : isTrusted_(isTrusted ? std::move(isTrusted) : std::function<bool()>(&AccessibilityStatus::isTrusted))
{
}

InterfaceSurfaceDetector& InterfaceSurfaceDetector::shared()
{
    static InterfaceSurfaceDetector detector;
    return detector;
}

void InterfaceSurfaceDetector::detect(std::optional<qint64> processIdentifier, Completion completion)
{
    if (!processIdentifier || *processIdentifier == QCoreApplication::applicationPid() || !isTrusted_()) {
        completion(InterfaceSurface::general);
        return;
    }
    worker_.async([processIdentifier = *processIdentifier, completion = std::move(completion)] {
        const std::optional<InterfaceSurface> surface = read(processIdentifier);
        MainThread::post([completion, surface] { completion(surface); });
    });
}

std::optional<InterfaceSurface> InterfaceSurfaceDetector::read(qint64 processIdentifier)
{
    const WritingFieldPointer field = WritingFields::focused(processIdentifier, true);
    if (!field) {
        return InterfaceSurface::general;
    }
    if (field->isProtected()) {
        return std::nullopt;
    }
    return field->surface(AppIdentity::shared().identifier(processIdentifier));
}
