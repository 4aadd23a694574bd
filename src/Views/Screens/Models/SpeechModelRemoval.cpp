#include "Views/Screens/Models/SpeechModelRemoval.h"

#include "Models/CustomWhisperModelCatalog.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/EnglishList.h"
#include "Utilities/FileStyleByteCount.h"
#include "Views/Components/SpeechDownloadSource.h"
#include "Views/Screens/Models/SpeechModelDownloadBytes.h"

#include <QStringList>
#include <numeric>

namespace SpeechModelRemoval {

namespace {

const QString removalSelectionKey = QString::fromLatin1(SelectedModelWarmupService::selectedModelKey);

QString removalSizeText(const std::vector<AIModel>& models)
{
    return fileStyleByteCount(totalBytes(models));
}

}

qint64 totalBytes(const std::vector<AIModel>& models)
{
    return std::accumulate(models.cbegin(), models.cend(), qint64(0),
                           [](qint64 sum, const AIModel& model) { return sum + speechModelDownloadBytes(model); });
}

QString unusedText(const std::vector<AIModel>& unused)
{
    if (unused.size() == 1) {
        return QStringLiteral("%1 is installed but not in use. It takes about %2.")
            .arg(unused.front().name, removalSizeText(unused));
    }
    return QStringLiteral("%1 installed models are not in use. They take about %2.")
        .arg(QString::number(unused.size()), removalSizeText(unused));
}

QString unusedButtonTitle(const std::vector<AIModel>& unused)
{
    return unused.size() == 1 ? QStringLiteral("Remove it") : QStringLiteral("Remove them");
}

QString title(const PendingRemoval& request)
{
    if (request.models.empty()) {
        return QString();
    }
    if (request.models.size() == 1) {
        return QStringLiteral("Remove %1?").arg(request.models.front().name);
    }
    return QStringLiteral("Remove %1 unused models?").arg(request.models.size());
}

QString message(const PendingRemoval& request, const QString& selectedVariant)
{
    if (request.models.empty()) {
        return QString();
    }
    if (request.models.size() == 1) {
        const AIModel& model = request.models.front();
        QString text = QStringLiteral("This deletes it from this computer and frees about %1.")
                           .arg(removalSizeText(request.models));
        text += model.isCustom && !request.isBulk ? QStringLiteral(" It is also removed from your custom models.")
                                                  : QStringLiteral(" You can download it again at any time.");
        if (model.variant == selectedVariant) {
            text += QStringLiteral(" You dictate with this model, so choose another one before you dictate again.");
        }
        return text;
    }
    QStringList names;
    for (const AIModel& model : request.models) {
        names.append(model.name);
    }
    return QStringLiteral(
               "This deletes %1 from this computer and frees about %2. You can download any of them again at any time.")
        .arg(EnglishList::joined(names), removalSizeText(request.models));
}

QCoro::Task<> remove(PendingRemoval request, Services services, std::function<void()> entryRemoved)
{
    for (const AIModel& model : request.models) {
        if (services.transcription.currentModelVariant() == model.variant) {
            co_await services.transcription.unloadModel();
        }
        co_await services.downloads.deleteModel(model.variant);
        if (model.isCustom && !request.isBulk) {
            CustomWhisperModelCatalog::remove(model.variant, services.defaults);
            entryRemoved();
        }
        if (services.defaults.stringValue(removalSelectionKey).value_or(QString()) == model.variant) {
            services.defaults.setValue(removalSelectionKey, QString());
        }
    }
}

}
