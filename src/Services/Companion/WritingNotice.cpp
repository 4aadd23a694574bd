#include "Services/Companion/WritingNotice.h"

#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Services/Companion/NoDraftReason.h"

WritingNotice WritingNotice::accessibilityNeeded()
{
    const NoDraftReason reason(NoDraftReason::Case::noAccessibility);
    return {
        .title = reason.title(),
        .message = reason.detail().value_or(QString()),
        .action = QStringLiteral("Turn On Accessibility"),
        .perform = [] { AccessibilityStatus::setEnabled(true); },
    };
}
