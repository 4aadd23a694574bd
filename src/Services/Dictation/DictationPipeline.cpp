#include "Services/Dictation/DictationPipeline.h"

#include "Models/AIModel.h"
#include "Models/DictationRecord.h"
#include "Models/HistoryStages.h"
#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LearningScope.h"
#include "Models/LearningSettings.h"
#include "Models/WritingContextSettings.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/X11/AppIdentity.h"
#include "Services/AudioDuration.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/HistoryService.h"
#include "Services/LLMPostProcessingService.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/StyleGuideEvaluation.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Utilities/AppLogger.h"
#include "Services/Dictation/DictationFieldReading.h"
#include "Services/Dictation/DictationKnowledge.h"
#include "Views/Overlays/MiniRecorderView.h"
#include "Services/Dictation/RewriteFingerprinting.h"

#include <QUrl>
#include <qcoro/qcorotimer.h>

namespace {

void debugLog(const QString& message)
{
    AppLogger::debug(message, AppLogger::transcription());
}

QString correctionLine(const AppliedCorrection& correction)
{
    return QStringLiteral("Changed \u201C") + correction.heard + QStringLiteral("\u201D to \u201C") + correction.written
        + QStringLiteral("\u201D.");
}

// What the pipeline shows while the rewrite runs.
QString rewritingMessage(const LLMPostProcessingConfiguration& configuration, bool contextReachesModel)
{
    if (configuration.isEnabled && isCloud(configuration.provider)) {
        const QString provider = displayName(configuration.provider);
        return contextReachesModel ? QStringLiteral("Rewriting with context via ") + provider + QChar(0x2026)
                                   : QStringLiteral("Rewriting text with ") + provider + QChar(0x2026);
    }
    return contextReachesModel ? QStringLiteral("Rewriting with writing context locally\u2026")
                               : QStringLiteral("Rewriting text locally\u2026");
}

QString modelName(const QString& variant, const DefaultsStore& defaults)
{
    for (const AIModel& model : AIModel::catalogModels(defaults)) {
        if (model.variant == variant) {
            return model.name;
        }
    }
    return variant;
}

class StyleGuideFingerprinting final : public RewriteFingerprinting {
public:
    QString fingerprint(const LLMPostProcessingConfiguration& configuration,
                        const std::optional<QString>& bundleIdentifier, const QString& language,
                        const RefinementGuidance* guidance) const override
    {
        return StyleGuideLearning::fingerprint(configuration, bundleIdentifier, language, guidance);
    }
};

DictationPipeline::Collaborators withDefaults(DictationPipeline::Collaborators collaborators)
{
    if (!collaborators.learning) {
        collaborators.learning = &LearningStore::shared();
    }
    if (!collaborators.rewriting) {
        collaborators.rewriting = &LLMPostProcessingService::shared();
    }
    if (!collaborators.history) {
        collaborators.history = &HistoryService::shared();
    }
    if (!collaborators.isTrusted) {
        collaborators.isTrusted = [] { return AccessibilityStatus::isTrusted(); };
    }
    if (!collaborators.applicationName) {
        collaborators.applicationName = [](qint64 processIdentifier) {
            return AppIdentity::shared().name(processIdentifier);
        };
    }
    if (!collaborators.fingerprinting) {
        static const StyleGuideFingerprinting styleGuideFingerprinting;
        collaborators.fingerprinting = &styleGuideFingerprinting;
    }
    return collaborators;
}

}

DictationPipeline::DictationPipeline(MiniRecorderView& pill, DefaultsStore& defaults, Collaborators collaborators)
    : pill_(pill)
    , defaults_(defaults)
    , collaborators_(withDefaults(std::move(collaborators)))
{
}

QCoro::Task<> DictationPipeline::fail(QString message, int milliseconds)
{
    pill_.setStatusMessage(message);
    co_await QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
    pill_.setIsProcessing(false);
    if (pill_.onCancel()) {
        pill_.onCancel()();
    }
}

QCoro::Task<> DictationPipeline::processRecording(QString path)
{
    debugLog(QStringLiteral("Processing recording started"));
    TranscriptionManager& manager = pill_.transcriptionManager();
    LearningStore& learning = *collaborators_.learning;
    const QString selectedModel = pill_.selectedModel();

    if (!manager.isInitialized() || manager.currentModelVariant() != selectedModel) {
        debugLog(QStringLiteral("Loading model: ") + selectedModel);
        pill_.setStatusMessage(QStringLiteral("Loading the speech model\u2026"));
        bool loaded = true;
        try {
            co_await manager.loadModel(selectedModel);
        } catch (const std::exception&) {
            loaded = false;
        }
        if (!loaded) {
            debugLog(QStringLiteral("Model load failed"));
            co_await fail(QStringLiteral("Model load failed"), failureMilliseconds);
            co_return;
        }
        debugLog(QStringLiteral("Model loaded successfully"));
    }
    debugLog(QStringLiteral("Starting transcription..."));

    if (!pill_.cancelCommit) {
        pill_.setStatusMessage(QStringLiteral("Transcribing..."));
    }
    const QString language = pill_.sessionTranscriptionLanguage.value_or(pill_.transcriptionLanguage());
    const QString scopeLanguage = LearningScope::normalizedLanguage(language);
    const bool trusted = collaborators_.isTrusted();
    const std::optional<QString> bundleIdentifier = pill_.targetApplicationBundleIdentifier;
    const bool contextAllowed = trusted && WritingContextSettings::load(defaults_).allows(bundleIdentifier);
    const bool isWhisper = AIModel::engineKind(selectedModel, defaults_) == TranscriptionEngineKind::whisper;
    std::optional<WritingContextSnapshot> engineContext;
    if (contextAllowed
        && (!isWhisper
            || DictationFieldReading::contextMayReach(LLMPostProcessingConfiguration::load(defaults_), defaults_))) {
        engineContext = pill_.writingContext;
    }
    const bool influencedTranscript = engineContext && isWhisper;
    if (engineContext && isWhisper && !pill_.cancelCommit) {
        pill_.setStatusMessage(QStringLiteral("Transcribing with writing context\u2026"));
    }
    const bool learningOn = LearningSettings::isEnabled(defaults_);

    std::optional<DictationTranscript> transcribed;
    try {
        transcribed = co_await manager.transcribeDictation(path, language, engineContext, learningOn, &learning);
    } catch (const std::exception&) {
        transcribed.reset();
    }
    if (!transcribed) {
        debugLog(QStringLiteral("Recording processing failed"));
        co_await fail(QStringLiteral("Transcription failed"), failureMilliseconds);
        co_return;
    }
    const DictationTranscript& dictation = *transcribed;
    if (dictation.transcript.isEmpty()) {
        debugLog(QStringLiteral("Empty text, cancelling"));
        co_await fail(QStringLiteral("No speech detected"), noSpeechMilliseconds);
        co_return;
    }

    const InterfaceSurface surface = pill_.learningSurface.value_or(InterfaceSurface::general);
    const LearningScope scope(surface, scopeLanguage);
    std::optional<StylePerson> person;
    if (contextAllowed && pill_.writingContext && collaborators_.knowledge) {
        person = collaborators_.knowledge->person(pill_.writingContext->recipients, WritingSuggestions::writerName());
    }
    std::optional<QString> applicationName;
    if (pill_.target && pill_.target->processIdentifier) {
        applicationName = collaborators_.applicationName(*pill_.target->processIdentifier);
    }

    QStringList learnedChanges;
    for (const AppliedCorrection& correction : dictation.appliedCorrections) {
        learnedChanges.append(correctionLine(correction));
    }
    std::optional<QString> refined;
    bool refinementAttempted = false;
    std::optional<QString> fingerprint;
    std::optional<QString> fallbackMessage;
    QString finalText = dictation.transcript;
    if (!pill_.cancelCommit) {
        const auto configuration = LLMPostProcessingConfiguration::load(defaults_);
        const std::optional<WritingContextSnapshot> rewriteContext =
            contextAllowed ? pill_.writingContext : std::nullopt;
        const bool contextReachesModel = rewriteContext
            && (!isCloud(configuration.provider)
                || WritingContextSettings::load(defaults_).allowsCloudContext(configuration));
        pill_.setStatusMessage(rewritingMessage(configuration, contextReachesModel));

        std::shared_ptr<RefinementGuidance> guidance;
        if (learningOn && configuration.isEnabled) {
            guidance = std::make_shared<RefinementGuidance>(learning.guidance(scope, dictation.transcript, {}));
            if (collaborators_.knowledge && LearningSettings::load(defaults_).allowsKnowledge(configuration)) {
                DictationKnowledge::Query query {dictation.transcript, applicationName, surface, {}, {}, {}};
                if (contextReachesModel) {
                    query.windowTitle = rewriteContext->windowTitle;
                    query.recipients = rewriteContext->recipients;
                    query.nearby = rewriteContext->nearbyText;
                }
                DictationKnowledge::Selection selection = collaborators_.knowledge->select(
                    query, isCloud(configuration.provider), QDateTime::currentDateTimeUtc());
                guidance->knowledge = selection.lines;
                guidance->knowledgeIDs = selection.ids;
                guidance->knowledgeSection = std::move(selection.section);
            }
            guidance->measured =
                learning
                    .measuredStyle(surface, contextReachesModel ? person : std::nullopt, dictation.transcript, language,
                                   {MeasuredTrait::language, MeasuredTrait::length}, QDateTime::currentDateTimeUtc())
                    .line;
        }
        const std::shared_ptr<const RefinementGuidance> sentGuidance =
            guidance && !guidance->isEmpty() ? guidance : nullptr;
        const LLMPostProcessingResult result = co_await collaborators_.rewriting->process(
            dictation.transcript, bundleIdentifier, language, rewriteContext, influencedTranscript, sentGuidance);

        if (collaborators_.knowledge) {
            collaborators_.knowledge->recordUse(result.knowledgeUsed, QDateTime::currentDateTimeUtc());
        }
        if (result.refined && result.text != dictation.transcript) {
            refined = result.text;
        }
        refinementAttempted = configuration.isEnabled && result.refined;
        if (result.refined && !contextReachesModel && collaborators_.fingerprinting) {
            fingerprint = collaborators_.fingerprinting->fingerprint(configuration, bundleIdentifier, language,
                                                                     sentGuidance.get());
        }
        if (configuration.isEnabled && result.failure) {
            fallbackMessage = result.failure->fallbackStatusMessage(configuration.provider);
        }
        finalText = result.text;
    }
    QString pasted = finalText;
    if (learningOn) {
        const LearnedStyle::Styled styled =
            learning.applyStyle(finalText, scope, person, QDateTime::currentDateTimeUtc());
        pasted = styled.text;
        for (const QString& change : styled.changes) {
            learnedChanges.append(change + QLatin1Char('.'));
        }
    }

    const double duration = getAudioDuration(path);
    const HistoryStages stages {dictation.engineText, dictation.transcript, refined, learnedChanges, {}, {}, {}};
    const std::optional<QUuid> historyID = collaborators_.history->addItem(
        pasted, duration, QUrl::fromLocalFile(path), modelName(selectedModel, defaults_), std::nullopt, stages,
        applicationName, bundleIdentifier, pill_.learningSurface);

    std::optional<DictationRecord> record;
    const auto writingContextSettings = WritingContextSettings::load(defaults_);
    if (learningOn && !pill_.learningBlocked && !writingContextSettings.excludes(bundleIdentifier)) {
        const auto configuration = LLMPostProcessingConfiguration::load(defaults_);
        const bool contextLearning = trusted
            && LearningSettings::load(defaults_).allowsContextLearning(configuration, writingContextSettings)
            && writingContextSettings.allows(bundleIdentifier);
        DictationRecord made;
        made.sessionID = pill_.target ? pill_.target->sessionID : QUuid::createUuid();
        made.historyID = historyID;
        made.date = QDateTime::currentDateTimeUtc();
        made.scope = scope;
        made.engineText = dictation.engineText;
        made.transcript = dictation.transcript;
        made.refined = refined;
        made.pasted = pasted;
        made.appliedCorrections = dictation.appliedCorrections;
        made.trialPredictions = dictation.trialPredictions;
        made.hintTerms = dictation.hintTerms;
        made.uncertainWords = dictation.uncertainWords;
        made.allowsExamples = true;
        made.bundleIdentifier = bundleIdentifier;
        made.applicationName = applicationName;
        made.refinementAttempted = refinementAttempted;
        made.refinementFingerprint = fingerprint;
        made.context = contextLearning ? pill_.writingContext : std::nullopt;
        made.surfaceIsKnown = pill_.learningSurface && pill_.learningSurface != InterfaceSurface::general;
        record = std::move(made);
    }
    debugLog(QStringLiteral("Calling onCommit..."));

    if (!pill_.cancelCommit && pill_.onCommit()) {
        pill_.onCommit()(pasted, fallbackMessage, record);
    }
    pill_.setIsProcessing(false);
    if (pill_.cancelCommit && pill_.onCancel()) {
        pill_.onCancel()();
    }
    pill_.writingContext.reset();
    debugLog(QStringLiteral("onCommit called successfully"));
}
