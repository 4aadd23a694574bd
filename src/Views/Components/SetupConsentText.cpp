#include "Views/Components/SetupConsentText.h"

QString SetupConsentText::title(SetupConsent consent)
{
    switch (consent) {
    case SetupConsent::typedText: return QStringLiteral("What you type");
    case SetupConsent::nearbyText: return QStringLiteral("Text near the cursor");
    case SetupConsent::notes: return QStringLiteral("What Tarvik knows about you");
    }
    return QString();
}

QString SetupConsentText::sentence(SetupConsent consent)
{
    switch (consent) {
    case SetupConsent::typedText:
        return QStringLiteral("What you type in other apps, the text around it, your notes, and your name from this "
                              "computer. Drafts, suggestions, and learning from what you type need this.");
    case SetupConsent::nearbyText:
        return QStringLiteral("Text around the cursor, such as the conversation, sent with each dictation and when "
                              "learning. It is never saved to History.");
    case SetupConsent::notes:
        return QStringLiteral("The few notes a dictation calls for, so rewriting sounds like you, and finished "
                              "dictations, so Tarvik can learn more from them.");
    }
    return QString();
}
