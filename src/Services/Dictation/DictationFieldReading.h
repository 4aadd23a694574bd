#pragma once

#include "Models/DictationTarget.h"
#include "Models/InterfaceSurface.h"
#include "Models/WritingContextSnapshot.h"

#include <functional>
#include <optional>

class DefaultsStore;
class MiniRecorderView;
struct LLMPostProcessingConfiguration;

// Finds out, while the user dictates, the kind of the target field and the text around its caret,
// without delaying the recording: asks once when the recording starts and again 1.2 s and 2.6 s
// later while no usable answer is there. Answers land on the pill only for the dictation they
// were asked for. Main thread only.
//
//     DictationFieldReading reading(pill, defaults);
//     reading.start(target);   // right after the microphone started
class DictationFieldReading {
public:
    // The field readers the requests go to, and the main-queue timer the re-reads use.
    struct Readers {
        std::function<void(std::optional<qint64> processIdentifier,
                           std::function<void(std::optional<InterfaceSurface>)> completion)>
            detectSurface;
        // May answer more than once for one request, the later reading fuller.
        std::function<void(const DictationTarget& target,
                           std::function<void(std::optional<WritingContextSnapshot>)> completion)>
            captureContext;
        // Readies the agent tool of the rewriting configuration while the user speaks.
        std::function<void(const LLMPostProcessingConfiguration& configuration)> prepareAgentTool;
        std::function<void(int milliseconds, std::function<void()> block)> after;

        // The shared surface detector, writing-context service and rewriting service.
        static Readers shared();
    };

    static constexpr int firstReadAgainMilliseconds = 1200;
    static constexpr int secondReadAgainMilliseconds = 2600;

    // The pill and the defaults store outlive the reading, and the reading outlives its requests:
    // the pill keeps it for its lifetime.
    DictationFieldReading(MiniRecorderView& pill, DefaultsStore& defaults, Readers readers = Readers::shared());

    // The requests of a recording that just started: the surface when learning is on, the
    // context when the dictation or learning may use it and the app allows it, and the re-reads.
    void start(const DictationTarget& target);

    // Whether writing context may go where the configuration sends text: nowhere when rewriting is
    // off, to a local model, or to a cloud provider the user granted context to.
    static bool contextMayReach(const LLMPostProcessingConfiguration& configuration, DefaultsStore& defaults);

    void detectSurface(const DictationTarget& target);
    void captureContext(const DictationTarget& target);
    void readAgain(const DictationTarget& target, bool surface, bool context);

private:
    // An answer counts only for the dictation whose target it was asked for.
    bool isCurrent(const DictationTarget& target) const;
    bool wantsContext() const;

    MiniRecorderView& pill_;
    DefaultsStore& defaults_;
    Readers readers_;
};
