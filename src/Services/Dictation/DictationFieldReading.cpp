#include "Services/Dictation/DictationFieldReading.h"

#include "Models/AIModel.h"
#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LearningSettings.h"
#include "Models/WritingContextSettings.h"
#include "Services/Fields/FocusedWritingContextService.h"
#include "Services/Fields/InterfaceSurfaceDetector.h"
#include "Services/LLMPostProcessingService.h"
#include "Views/Overlays/MiniRecorderView.h"

#include <QPointer>
#include <QTimer>

DictationFieldReading::Readers DictationFieldReading::Readers::shared()
{
    return {
        [](std::optional<qint64> processIdentifier, std::function<void(std::optional<InterfaceSurface>)> completion) {
            InterfaceSurfaceDetector::shared().detect(processIdentifier, std::move(completion));
        },
        [](const DictationTarget& target, std::function<void(std::optional<WritingContextSnapshot>)> completion) {
            FocusedWritingContextService::shared().capture(target, std::move(completion));
        },
        [](const LLMPostProcessingConfiguration& configuration) {
            LLMPostProcessingService::shared().prepareAgentHarness(configuration, false);
        },
        [](int milliseconds, std::function<void()> block) { QTimer::singleShot(milliseconds, std::move(block)); },
    };
}

DictationFieldReading::DictationFieldReading(MiniRecorderView& pill, DefaultsStore& defaults, Readers readers)
    : pill_(pill)
    , defaults_(defaults)
    , readers_(std::move(readers))
{
}

void DictationFieldReading::start(const DictationTarget& target)
{
    const bool learningOn = LearningSettings::isEnabled(defaults_);
    if (learningOn) {
        detectSurface(target);
    }
    const auto configuration = LLMPostProcessingConfiguration::load(defaults_);
    readers_.prepareAgentTool(configuration);
    const bool contextAsked = wantsContext() && WritingContextSettings::load(defaults_).allows(target.bundleIdentifier);
    if (contextAsked) {
        captureContext(target);
    }
    readAgain(target, learningOn, contextAsked);
}

bool DictationFieldReading::contextMayReach(const LLMPostProcessingConfiguration& configuration,
                                            DefaultsStore& defaults)
{
    return !configuration.isEnabled || !isCloud(configuration.provider)
        || WritingContextSettings::load(defaults).allowsCloudContext(configuration);
}

bool DictationFieldReading::wantsContext() const
{
    const auto configuration = LLMPostProcessingConfiguration::load(defaults_);
    const auto writingContext = WritingContextSettings::load(defaults_);
    const bool cloudAllowed = contextMayReach(configuration, defaults_);
    const bool forDictation = (AIModel::engineKind(pill_.selectedModel(), defaults_) == TranscriptionEngineKind::whisper
                               || configuration.isEnabled)
        && cloudAllowed;
    if (forDictation) {
        return true;
    }
    return LearningSettings::isEnabled(defaults_)
        && LearningSettings::load(defaults_).allowsContextLearning(configuration, writingContext);
}

bool DictationFieldReading::isCurrent(const DictationTarget& target) const
{
    return pill_.target && pill_.target->sessionID == target.sessionID;
}

void DictationFieldReading::detectSurface(const DictationTarget& target)
{
    std::optional<qint64> processIdentifier;
    if (target.processIdentifier) {
        processIdentifier = *target.processIdentifier;
    }
    readers_.detectSurface(
        processIdentifier,
        [this, target, pill = QPointer<MiniRecorderView>(&pill_)](std::optional<InterfaceSurface> surface) {
            if (!pill || !isCurrent(target)) {
                return;
            }
            pill_.learningSurface = surface.value_or(InterfaceSurface::general);
            pill_.learningBlocked = !surface;
        });
}

void DictationFieldReading::captureContext(const DictationTarget& target)
{
    readers_.captureContext(
        target,
        [this, target, pill = QPointer<MiniRecorderView>(&pill_)](std::optional<WritingContextSnapshot> snapshot) {
            // Once the text was handed over, a late reading belongs to no dictation.
            if (!pill || !isCurrent(target) || !snapshot || !(pill_.isListening() || pill_.isProcessing())) {
                return;
            }
            pill_.writingContext = std::move(snapshot);
        });
}

void DictationFieldReading::readAgain(const DictationTarget& target, bool surface, bool context)
{
    if (!surface && !context) {
        return;
    }
    for (const int delay : {firstReadAgainMilliseconds, secondReadAgainMilliseconds}) {
        readers_.after(delay, [this, target, surface, context, pill = QPointer<MiniRecorderView>(&pill_)] {
            if (!pill || !isCurrent(target) || !pill_.isListening()) {
                return;
            }
            const bool surfaceOpen = !pill_.learningSurface || pill_.learningSurface == InterfaceSurface::general;
            if (surface && !pill_.learningBlocked && surfaceOpen) {
                detectSurface(target);
            }
            if (context && !pill_.writingContext) {
                captureContext(target);
            }
        });
    }
}
