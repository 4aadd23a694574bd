#include "Services/SpeechModelAdoption.h"

#include "Services/ModelDownloadService.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Utilities/DefaultsStore.h"

#include <QPointer>
#include <vector>

namespace {

QString selectedModel(const DefaultsStore& defaults)
{
    return defaults.stringValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey)).value_or(QString());
}

}

struct SpeechModelAdoption::Watch {
    QString variant;
    QString selection; // when the watch began
    bool seenRunning = false;
    QPointer<ModelDownloadService> downloads;
    QPointer<DefaultsStore> defaults;
    std::vector<QMetaObject::Connection> connections;

    // The pause before a retry counts, although isDownloading reads false there.
    bool isRunning() const { return downloads->isDownloading(variant) || downloads->isActive(variant); }
};

SpeechModelAdoption& SpeechModelAdoption::shared()
{
    static auto* adoption = new SpeechModelAdoption;
    return *adoption;
}

void SpeechModelAdoption::useWhenDownloaded(const QString& variant, ModelDownloadService& downloads,
                                            DefaultsStore& defaults)
{
    end();
    auto watch = std::make_shared<Watch>();
    watch->variant = variant;
    watch->selection = selectedModel(defaults);
    watch->downloads = &downloads;
    watch->defaults = &defaults;
    const std::weak_ptr<Watch> weak = watch;
    // Noted as it happens: a download started and cancelled before the queued look would
    // otherwise seem never to have run.
    watch->connections.push_back(connect(&downloads, &ModelDownloadService::isDownloadingChanged, this, [weak] {
        if (const auto current = weak.lock(); current && current->downloads && current->isRunning()) {
            current->seenRunning = true;
        }
    }));
    const auto look = [this, weak] {
        if (const auto current = weak.lock()) {
            check(current);
        }
    };
    watch->connections.push_back(
        connect(&downloads, &ModelDownloadService::downloadProgressChanged, this, look, Qt::QueuedConnection));
    watch->connections.push_back(
        connect(&downloads, &ModelDownloadService::downloadErrorChanged, this, look, Qt::QueuedConnection));
    watch->connections.push_back(
        connect(&downloads, &ModelDownloadService::isDownloadingChanged, this, look, Qt::QueuedConnection));
    pending_ = std::move(watch);
}

std::optional<QString> SpeechModelAdoption::watchedVariant() const
{
    return pending_ ? std::optional(pending_->variant) : std::nullopt;
}

void SpeechModelAdoption::reset()
{
    end();
}

void SpeechModelAdoption::check(const std::shared_ptr<Watch>& watch)
{
    if (watch != pending_) {
        return;
    }
    if (!watch->downloads || !watch->defaults) {
        end();
        return;
    }
    const ModelDownloadService& downloads = *watch->downloads;
    if (downloads.downloadProgress().value(watch->variant, 0.0) >= 1.0) {
        if (selectedModel(*watch->defaults) == watch->selection) {
            watch->defaults->setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey),
                                      watch->variant);
        }
        end();
        return;
    }
    if (watch->isRunning()) {
        watch->seenRunning = true;
        return;
    }
    // Stopped short: cancelled after it ran, or failed with its error recorded. Left armed, the
    // watch would adopt a later download of the variant started anywhere else.
    if (watch->seenRunning || downloads.downloadError().contains(watch->variant)) {
        end();
    }
}

void SpeechModelAdoption::end()
{
    if (!pending_) {
        return;
    }
    for (const QMetaObject::Connection& connection : pending_->connections) {
        disconnect(connection);
    }
    pending_.reset();
}
