#include "Services/SpeechModelDownloads.h"

#include "Services/ModelDownloadService.h"
#include "Services/SpeechModelAdoption.h"
#include "Utilities/AppEnvironment.h"

namespace {

QCoro::Task<> refreshDownloadedModels()
{
    co_await ModelDownloadService::shared().refreshDownloadedModels();
}

}

SpeechModelDownloads SpeechModelDownloads::live()
{
    SpeechModelDownloads downloads;
    downloads.refresh = refreshDownloadedModels;
    downloads.isInstalled = [](const QString& variant) {
        const ModelDownloadService& service = ModelDownloadService::shared();
        return service.isModelDownloaded(variant) || service.downloadProgress().value(variant, 0.0) >= 1.0;
    };
    downloads.isDownloading = [](const QString& variant) {
        return ModelDownloadService::shared().isDownloading(variant);
    };
    downloads.start = [](const QString& variant) {
        ModelDownloadService& service = ModelDownloadService::shared();
        SpeechModelAdoption::shared().useWhenDownloaded(variant, service, AppEnvironment::defaults());
        service.downloadModel(variant);
    };
    downloads.cancel = [](const QString& variant) { ModelDownloadService::shared().cancelDownload(variant); };
    return downloads;
}
