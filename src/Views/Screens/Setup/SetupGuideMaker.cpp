#include "Views/Screens/Setup/SetupGuideMaker.h"

#include <QQmlEngine>

SetupGuideMaker::SetupGuideMaker(Make make, QObject* parent)
    : QObject(parent)
    , make_(std::move(make))
{
}

std::unique_ptr<SetupGuideModel> SetupGuideMaker::make(SetupGuideModel::Mode mode) const
{
    return make_(mode);
}

SetupGuideModel* SetupGuideMaker::open(const QString& mode, QObject* owner) const
{
    const SetupGuideModel::Mode chosen =
        mode == QLatin1String("firstRun") ? SetupGuideModel::Mode::firstRun : SetupGuideModel::Mode::revisit;
    SetupGuideModel* guide = make(chosen).release();
    guide->setParent(owner);
    // Its owner deletes it, never the script engine.
    QQmlEngine::setObjectOwnership(guide, QQmlEngine::CppOwnership);
    return guide;
}
