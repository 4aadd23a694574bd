#include "Views/FirstModelRedirect.h"

#include "Services/ModelDownloadService.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"

#include <algorithm>

FirstModelRedirect::FirstModelRedirect(ModelDownloadService& downloads, DefaultsStore& defaults,
                                       AppNavigator& navigator, QObject* parent)
    : QObject(parent)
    , downloads_(downloads)
    , defaults_(defaults)
    , navigator_(navigator)
{
    connect(&downloads_, &ModelDownloadService::downloadProgressChanged, this, [this] {
        if (waitsForScan_ && downloads_.hasScannedDisk()) {
            waitsForScan_ = false;
            run();
        }
    });
}

bool FirstModelRedirect::hasAnyModelDownloaded(const QHash<QString, double>& downloadProgress)
{
    return std::any_of(downloadProgress.cbegin(), downloadProgress.cend(),
                       [](double progress) { return progress >= 1.0; });
}

bool FirstModelRedirect::shouldRedirect(bool hasAnyModelDownloaded, bool hasShownModelPrompt)
{
    return !hasAnyModelDownloaded && !hasShownModelPrompt;
}

void FirstModelRedirect::mainViewAppeared()
{
    if (!downloads_.hasScannedDisk()) {
        waitsForScan_ = true;
        return;
    }
    run();
}

void FirstModelRedirect::run()
{
    if (!shouldRedirect(hasAnyModelDownloaded(downloads_.downloadProgress()),
                        defaults_.boolValue(hasShownModelPromptKey))) {
        return;
    }
    defaults_.setValue(hasShownModelPromptKey, true);
    navigator_.showModels(ModelsTab::speech);
}
