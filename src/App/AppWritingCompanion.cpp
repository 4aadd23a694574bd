#include "App/AppWritingCompanion.h"

#include "Services/Companion/WritingCompanionService.h"

AppWritingCompanion::AppWritingCompanion(WritingCompanionService& service)
    : service_(service)
{
}

bool AppWritingCompanion::suggests() const
{
    return service_.followPolicy().suggests;
}

void AppWritingCompanion::draftNow(bool explains)
{
    service_.draftNow(explains);
}

void AppWritingCompanion::dictationStarted()
{
    service_.dictationStarted();
}

void AppWritingCompanion::dictationEnded()
{
    service_.dictationEnded();
}
