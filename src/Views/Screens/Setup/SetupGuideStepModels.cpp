#include "Views/Screens/Setup/AppMoveOffer.h"
#include "Views/Screens/Setup/SetupGuideModel.h"
#include "Views/Screens/Setup/SetupPermissionsStepModel.h"

#include <QQmlEngine>

namespace {

template <typename StepModel>
StepModel* ownedByPage(StepModel* model)
{
    // The page deletes it, never the script engine.
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

}

AppMoveOffer* SetupGuideModel::welcomeStep(QObject* owner) const
{
    return ownedByPage(new AppMoveOffer(mover_, owner));
}

SetupPermissionsStepModel* SetupGuideModel::permissionsStep(QObject* owner) const
{
    return ownedByPage(new SetupPermissionsStepModel(permissions_, mover_, settingsLinks_, owner));
}
