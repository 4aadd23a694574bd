#include "Services/Learning/LearningStore.h"

#include "Constants/AppSignals.h"
#include "Models/LearningSettings.h"
#include "Models/WritingContextSettings.h"
#include "Services/Learning/LearningPolicy.h"
#include "Services/Learning/MeasuredStyleMeasuring.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Services/Learning/SpellingDictionary.h"
#include "Services/RewritingConfigurationStore.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DebouncedJSONWriter.h"
#include "Utilities/PrivateJSONFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

constexpr double writeDelaySeconds = 1.0;

QString samplesURL(const QString& learningURL)
{
    return QFileInfo(learningURL).dir().filePath(QStringLiteral("samples.json"));
}

}

LearningStore::LearningStore(std::optional<QString> fileURL, PromptHistoryStore& history, const QDateTime& now,
                             ContextConsent contextConsent, WordTest isWord, const StyleMeasuring* measuring,
                             QObject* parent)
    : QObject(parent)
    , history_(history)
    , contextConsent_(std::move(contextConsent))
    , isWord_(std::move(isWord))
    , measuring_(measuring)
{
    contextExpiry_.setSingleShot(true);
    connect(&contextExpiry_, &QTimer::timeout, this, [this] {
        expireContext(QDateTime::currentDateTimeUtc());
        armContextExpiry();
    });
    if (fileURL) {
        loadSamples(samplesURL(*fileURL));
        loadState(*fileURL);
    }
    connect(&AppSignals::shared(), &AppSignals::historyItemsRemoved, this,
            [this](const QSet<QUuid>& historyIDs) { forgetExamples(historyIDs); });
    expireContext(now);
    armContextExpiry();
}

LearningStore::~LearningStore() = default;

LearningStore& LearningStore::shared()
{
    static auto* store =
        new LearningStore(defaultFileURL(), PromptHistoryStore::shared(), QDateTime::currentDateTimeUtc(),
                          defaultContextConsent(), SpellingDictionary::contains, &MeasuredStyleMeasuring::shared());
    return *store;
}

QString LearningStore::defaultFileURL()
{
    return QDir(AppEnvironment::dataDirectory()).filePath(QStringLiteral("Learning/learning.json"));
}

LearningStore::ContextConsent LearningStore::defaultContextConsent()
{
    return [](const std::optional<QString>& bundleIdentifier) {
        DefaultsStore& defaults = AppEnvironment::defaults();
        const LearningSettings settings = LearningSettings::load(defaults);
        const LLMPostProcessingConfiguration configuration = RewritingConfigurationStore::shared().load().configuration;
        const WritingContextSettings writingContext = WritingContextSettings::load(defaults);
        if (!settings.allowsContextLearning(configuration, writingContext)) {
            return false;
        }
        return !writingContext.excludes(bundleIdentifier);
    };
}

void LearningStore::loadSamples(const QString& url)
{
    auto loaded = PrivateJSONFile::load<LearningSamples>(url, LearningSamples::currentVersion);
    switch (loaded.outcome) {
    case LoadOutcome::newerVersion:
    case LoadOutcome::inaccessible: return;
    case LoadOutcome::unreadable: QFile::remove(url); break;
    case LoadOutcome::value: samples_ = std::move(*loaded.value); break;
    case LoadOutcome::missing: break;
    }
    sampleWriter_ =
        std::make_unique<DebouncedJSONWriter>(url, writeDelaySeconds, "no.kelmora.tarvik.learning-samples", true);
}

void LearningStore::loadState(const QString& url)
{
    auto loaded = PrivateJSONFile::load<LearningState>(url, LearningState::currentVersion);
    switch (loaded.outcome) {
    case LoadOutcome::newerVersion:
    case LoadOutcome::inaccessible: return;
    case LoadOutcome::unreadable: PrivateJSONFile::quarantine(url); break;
    case LoadOutcome::value: state_ = std::move(*loaded.value); break;
    case LoadOutcome::missing: break;
    }
    writer_ = std::make_unique<DebouncedJSONWriter>(url, writeDelaySeconds, "no.kelmora.tarvik.learning", false);
}

void LearningStore::setState(LearningState state)
{
    state_ = std::move(state);
    emit stateChanged();
}

void LearningStore::setSamples(LearningSamples samples)
{
    samples_ = std::move(samples);
    armContextExpiry();
    emit samplesChanged();
}

void LearningStore::save()
{
    if (!writer_) {
        return;
    }
    writer_->schedule([store = QPointer<LearningStore>(this)]() -> std::optional<QByteArray> {
        return store ? PrivateJSONFile::encode(store->state_) : std::nullopt;
    });
}

void LearningStore::saveSamples()
{
    if (!sampleWriter_) {
        return;
    }
    sampleWriter_->schedule([store = QPointer<LearningStore>(this)]() -> std::optional<QByteArray> {
        return store ? PrivateJSONFile::encode(store->samples_) : std::nullopt;
    });
}

void LearningStore::flush()
{
    for (DebouncedJSONWriter* writer : {writer_.get(), sampleWriter_.get()}) {
        if (writer) {
            writer->flush();
        }
    }
    history_.flush();
}

void LearningStore::reset()
{
    ++styleGeneration_;
    setState(LearningState());
    setSamples(LearningSamples());
    expressions_.clear();
    history_.removeLearned();
    save();
    saveSamples();
}

void LearningStore::replace(LearningState state)
{
    ++styleGeneration_;
    setState(std::move(state));
    expressions_.clear();
    save();
}

LearningStore::Corrected LearningStore::correct(const QString& transcript, const QString& language)
{
    return LearnedCorrector::apply(transcript, state_.items, LearningScope::normalizedLanguage(language),
                                   QDateTime::currentDateTimeUtc(),
                                   [this](const QString& heard) { return expression(heard); });
}

std::optional<IcuRegex> LearningStore::expression(const QString& heard)
{
    if (const auto cached = expressions_.constFind(heard); cached != expressions_.cend()) {
        return *cached;
    }
    std::optional<IcuRegex> built = LearnedCorrector::pattern(heard);
    if (!built) {
        return std::nullopt;
    }
    if (expressions_.size() > expressionCacheLimit) {
        expressions_.clear();
    }
    expressions_.insert(heard, *built);
    return built;
}

LearnedStyle::Styled LearningStore::applyStyle(const QString& text, const LearningScope& scope,
                                               const std::optional<StylePerson>& person, const QDateTime& now) const
{
    return LearnedStyle::apply(text, state_, scope, person, now, measuring_);
}
