#include "Views/Components/SpeechDownloadStatusModel.h"

#include "Views/Components/SpeechDownloadSource.h"

#include <algorithm>
#include <cmath>

SpeechDownloadStatusModel::Shown SpeechDownloadStatusModel::describe(const QString& name, double progress,
                                                                     bool downloading,
                                                                     const std::optional<QString>& error,
                                                                     bool installed)
{
    if (error && !downloading) {
        return {State::failed, name + QStringLiteral(" did not download"), *error, progress};
    }
    if (progress >= 1 || installed) {
        return {State::ready, name + QStringLiteral(" is ready"), {}, 1};
    }
    const auto percent = static_cast<long long>(std::trunc(std::clamp(progress, 0.0, 1.0) * 100));
    return {State::downloading, QStringLiteral("Downloading %1, %2 percent").arg(name).arg(percent), {}, progress};
}

QString SpeechDownloadStatusModel::modelName(const std::vector<AIModel>& catalog, const QString& variant)
{
    const auto found = std::ranges::find(catalog, variant, &AIModel::variant);
    return found == catalog.end() ? QStringLiteral("Speech model") : found->name;
}

SpeechDownloadStatusModel::SpeechDownloadStatusModel(SpeechDownloadSource& source, std::vector<AIModel> catalog,
                                                     QObject* parent)
    : QObject(parent)
    , source_(source)
    , catalog_(std::move(catalog))
{
    connect(&source_, &SpeechDownloadSource::progressChanged, this, &SpeechDownloadStatusModel::update);
    connect(&source_, &SpeechDownloadSource::stateChanged, this, [this] {
        readInstalled();
        update();
    });
}

void SpeechDownloadStatusModel::setVariant(const QString& variant)
{
    if (variant_ == variant) {
        return;
    }
    variant_ = variant;
    readInstalled();
    update();
    emit variantChanged();
}

QString SpeechDownloadStatusModel::state() const
{
    switch (shown_.state) {
    case State::failed: return QStringLiteral("failed");
    case State::ready: return QStringLiteral("ready");
    case State::downloading: break;
    }
    return QStringLiteral("downloading");
}

void SpeechDownloadStatusModel::retry()
{
    if (!variant_.isEmpty()) {
        source_.retry(variant_);
    }
}

void SpeechDownloadStatusModel::readInstalled()
{
    installed_ = !variant_.isEmpty() && source_.isModelDownloaded(variant_);
}

void SpeechDownloadStatusModel::update()
{
    if (variant_.isEmpty()) {
        return;
    }
    Shown shown = describe(modelName(catalog_, variant_), source_.progress(variant_), source_.isDownloading(variant_),
                           source_.error(variant_), installed_);
    if (shown != shown_) {
        shown_ = std::move(shown);
        emit shownChanged();
    }
}
