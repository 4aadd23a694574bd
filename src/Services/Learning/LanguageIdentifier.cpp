#include "Services/Learning/LanguageIdentifier.h"

#include "Platform/Language/Cld2LanguageIdentifier.h"

const LanguageIdentifier& LanguageIdentifier::standard()
{
    static const Cld2LanguageIdentifier identifier;
    return identifier;
}
