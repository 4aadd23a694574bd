#include "Views/Overlays/ScreenDraftExplanation.h"

QString ScreenDraftExplanation::cursor(const std::optional<QString>& appName)
{
    const QString trimmed = appName.value_or(QString()).trimmed();
    const QString name = trimmed.isEmpty() ? QStringLiteral("this editor") : trimmed;
    return QStringLiteral("Tarvik can\u2019t read the cursor position in ") + name
        + QStringLiteral(". Choose the matching position below.");
}
