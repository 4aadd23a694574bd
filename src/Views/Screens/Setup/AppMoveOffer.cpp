#include "Views/Screens/Setup/AppMoveOffer.h"

#include "Services/AppMover.h"

AppMoveOffer::AppMoveOffer(AppMover& mover, QObject* parent)
    : QObject(parent)
    , mover_(mover)
{
    connect(&mover_, &AppMover::isMovingChanged, this, &AppMoveOffer::isMovingChanged);
    connect(&mover_, &AppMover::problemChanged, this, &AppMoveOffer::problemChanged);
}

bool AppMoveOffer::offersMove() const
{
    return mover_.offersMove();
}

AppLocation::Place AppMoveOffer::place() const
{
    return mover_.place();
}

QString AppMoveOffer::detail(AppLocation::Place place)
{
    const QString where = place == AppLocation::Place::diskImage ? QStringLiteral("a removable drive")
                                                                 : QStringLiteral("your Downloads folder");
    return QStringLiteral("Tarvik is running from ") + where + QStringLiteral(". Move it now.");
}

bool AppMoveOffer::isMoving() const
{
    return mover_.isMoving();
}

QString AppMoveOffer::problem() const
{
    return mover_.problemText();
}

void AppMoveOffer::move()
{
    // The mover reports its outcome through its own state; the task runs on by itself.
    mover_.move();
}
