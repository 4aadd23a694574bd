#include "App/TrayIconLook.h"

#include "Services/Companion/WritingCompanionService.h"

#include <QIcon>
#include <QSystemTrayIcon>

TrayIconLook::TrayIconLook(QSystemTrayIcon& icon, WritingCompanionService& companion)
    : QObject(&icon)
    , icon_(icon)
    , companion_(companion)
{
    connect(&companion_, &WritingCompanionService::isDraftingChanged, this, &TrayIconLook::show);
    show();
}

void TrayIconLook::show()
{
    const bool isDrafting = companion_.isDrafting();
    icon_.setIcon(
        QIcon(isDrafting ? QStringLiteral(":/symbols/pencil.svg") : QStringLiteral(":/symbols/microphone-filled.svg")));
    icon_.setToolTip(QString::fromLatin1(isDrafting ? draftingLabel : label));
}
