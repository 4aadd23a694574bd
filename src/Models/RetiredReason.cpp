#include "Models/RetiredReason.h"

QString sentence(RetiredReason reason)
{
    switch (reason) {
    case RetiredReason::removedByUser: return QStringLiteral("Removed by you.");
    case RetiredReason::madeDictionaryRule: return QStringLiteral("Now one of your dictionary rules.");
    case RetiredReason::undoneTwice: return QStringLiteral("You undid this change twice.");
    case RetiredReason::misfired: return QStringLiteral("It appeared in transcripts where you had not said it.");
    case RetiredReason::originalKept: return QStringLiteral("You kept the original wording in later dictations.");
    case RetiredReason::notSeenForSixMonths: return QStringLiteral("Not seen for six months.");
    }
    return {};
}
