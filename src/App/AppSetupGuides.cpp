#include "App/AppSetupGuides.h"

#include "Services/ModelDownloadService.h"
#include "Services/SpeechModelDownloads.h"
#include "Utilities/AppEnvironment.h"
#include "Views/Components/LiveSpeechDownloadSource.h"
#include "Views/Screens/Setup/SetupGuideMaker.h"

std::unique_ptr<SetupGuideMaker> makeSetupGuides()
{
    auto* downloadSource = new LiveSpeechDownloadSource(ModelDownloadService::shared(), AppEnvironment::defaults());
    auto maker = std::make_unique<SetupGuideMaker>([downloadSource](SetupGuideModel::Mode mode) {
        SetupGuideModel::Collaborators collaborators;
        collaborators.downloads = SpeechModelDownloads::live();
        collaborators.downloadSource = downloadSource;
        return std::make_unique<SetupGuideModel>(mode, AppEnvironment::defaults(), std::move(collaborators));
    });
    downloadSource->setParent(maker.get());
    return maker;
}
