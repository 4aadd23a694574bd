#include "Platform/Desktop/DesktopApps.h"
#include "Services/HistoryService.h"
#include "Services/ModelDownloadService.h"
#include "Views/AppNavigator.h"
#include "Views/Components/LiveSpeechDownloadSource.h"
#include "Views/Screens/Setup/AppMoveOffer.h"
#include "Views/Screens/Setup/SetupGuideModel.h"
#include "Views/Screens/Setup/SetupKeysStepModel.h"
#include "Views/Screens/Setup/SetupLanguagesStepModel.h"
#include "Views/Screens/Setup/SetupModelStepModel.h"
#include "Views/Screens/Setup/SetupPermissionsStepModel.h"
#include "Views/Screens/Setup/SetupPrivacyStepModel.h"
#include "Views/Screens/Setup/SetupSummaryStepModel.h"
#include "Views/Screens/Setup/SetupTryItStepModel.h"
#include "Views/Screens/Setup/SetupWritingStepModel.h"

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

SetupLanguagesStepModel* SetupGuideModel::languagesStep(QObject* owner)
{
    if (!downloadSource_) {
        downloadSource_ = new LiveSpeechDownloadSource(ModelDownloadService::shared(), defaults_, this);
    }
    return ownedByPage(new SetupLanguagesStepModel(
        *this, *downloadSource_, downloads_ ? downloads_->refresh : std::function<QCoro::Task<>()>(), owner));
}

SetupKeysStepModel* SetupGuideModel::keysStep(QObject* owner)
{
    return ownedByPage(new SetupKeysStepModel(*this, defaults_, owner));
}

SetupTryItStepModel* SetupGuideModel::tryItStep(QObject* owner)
{
    auto* step = new SetupTryItStepModel(*this, history_ ? *history_ : HistoryService::shared(), permissions_,
                                         isAnyDownloadRunning_, owner);
    if (downloadSource_) {
        connect(downloadSource_, &SpeechDownloadSource::stateChanged, step, &SetupTryItStepModel::changed);
    }
    return ownedByPage(step);
}

SetupWritingStepModel* SetupGuideModel::writingStep(QObject* owner)
{
    return ownedByPage(new SetupWritingStepModel(*this, owner));
}

SetupModelStepModel* SetupGuideModel::modelStep(QObject* owner)
{
    return ownedByPage(
        new SetupModelStepModel(*this, modelSearch_, navigator_ ? *navigator_ : AppNavigator::shared(), owner));
}

SetupPrivacyStepModel* SetupGuideModel::privacyStep(QObject* owner)
{
    return ownedByPage(new SetupPrivacyStepModel(*this, history_ ? *history_ : HistoryService::shared(),
                                                 apps_ ? *apps_ : DesktopApps::shared(), owner));
}

SetupSummaryStepModel* SetupGuideModel::summaryStep(QObject* owner)
{
    return ownedByPage(new SetupSummaryStepModel(*this, owner));
}
