#pragma once

#include "ReleasedAnswers.h"
#include "Services/Learning/StyleLearningService.h"
#include "StoreOnState.h"
#include "Support/TestScheduler.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A style learning service on a real learning store in a temporary folder, with a test clock,
// settings the test changes at will, and a learning model and rewrites whose answers the test
// gives out.
class StyleLearningFixture : public testing::Test {
protected:
    struct Completion {
        QString instructions;
        QString input;
        LLMPostProcessingConfiguration configuration;
        LocalLLMGenerationSettings settings;
    };
    struct Rewrite {
        LearningSample sample;
        RefinementGuidance guidance;
        bool includesContext = false;
    };

    const LearningScope chat {InterfaceSurface::chat, QStringLiteral("en")};
    const QString guideReply = QStringLiteral("- Keep replies short and friendly.\n- Use British spelling throughout.");

    static LLMPostProcessingConfiguration localModel()
    {
        LLMPostProcessingConfiguration configuration;
        configuration.isEnabled = true;
        configuration.model = QStringLiteral("llama3");
        configuration.refinementMode = LocalLLMRefinementMode::standard;
        return configuration;
    }

    // Dictations of the chat scope, newest first an hour apart, before the test clock's start;
    // six make a first guide due.
    std::vector<LearningSample> samples(int count, const LearningScope& scope) const
    {
        std::vector<LearningSample> result;
        for (int index = 0; index < count; ++index) {
            LearningSample sample;
            sample.date = start.addSecs(-3600 * (index + 1));
            sample.scope = scope;
            sample.bundleIdentifier = QStringLiteral("org.example.chat");
            sample.transcript = QStringLiteral("so um the meeting number %1 is moved to friday i think").arg(index);
            sample.finished = QStringLiteral("The meeting %1 moved to Friday.").arg(index);
            sample.refined = QStringLiteral("The meeting number %1 is moved to Friday, I think.").arg(index);
            result.push_back(sample);
        }
        return result;
    }

    void make(const LearningState& state = {}, std::optional<std::vector<LearningSample>> kept = std::nullopt)
    {
        LearningSamples document;
        document.samples = kept ? *kept : samples(6, chat);
        service.reset();
        subject = std::make_unique<StoreOnState>(state, nullptr, document);
        StyleLearningService::Collaborators collaborators;
        collaborators.complete = [this](QString instructions, QString input, LLMPostProcessingConfiguration used,
                                        LocalLLMGenerationSettings generation, std::stop_token token) {
            completions.push_back({instructions, input, used, generation});
            return model.next(std::move(token));
        };
        collaborators.refine = [this](LearningSample sample, RefinementGuidance guidance, bool includesContext,
                                      std::stop_token token) {
            rewrites.push_back({sample, guidance, includesContext});
            std::function<QString()> immediate;
            if (rewrite) {
                immediate = [this, sample, guidance] { return rewrite(sample, guidance); };
            }
            return rewriter.next(std::move(token), immediate);
        };
        collaborators.loadConfiguration = [this] { return configuration; };
        collaborators.loadSettings = [this] { return settings; };
        collaborators.loadWritingContext = [this] { return writingContext; };
        collaborators.isLowPower = [this] { return lowPower; };
        collaborators.now = [this] { return scheduler.now(); };
        collaborators.scheduler = &scheduler;
        service = std::make_unique<StyleLearningService>(store(), std::move(collaborators));
    }

    // A run still waiting for a model would outlive the test.
    void TearDown() override
    {
        if (service && service->isRunning()) {
            service->cancel();
            EXPECT_TRUE(runEnded());
        }
    }

    LearningStore& store() { return *subject->store; }

    // Runs the event loop until the run in progress has ended.
    bool runEnded()
    {
        return QTest::qWaitFor([this] { return !service->isRunning(); }, 10000);
    }

    // The rewrite without the new guide repeats the transcript, the one with it gives what the
    // user kept: the revised guide wins.
    void rewritesImproveWithTheGuide()
    {
        rewrite = [](const LearningSample& sample, const RefinementGuidance& guidance) {
            return guidance.guide.isEmpty() ? sample.transcript : sample.finished;
        };
    }

    std::optional<StyleLearningRun> latestRun() const { return subject->store->state().run(chat); }
    qsizetype learnedSamples() const
    {
        return std::count_if(subject->store->samples().samples.begin(), subject->store->samples().samples.end(),
                             [](const LearningSample& sample) { return sample.learnedAt.has_value(); });
    }

    const QDateTime start = QDateTime::currentDateTimeUtc();
    TestScheduler scheduler {start};
    LLMPostProcessingConfiguration configuration = localModel();
    LearningSettings settings;
    WritingContextSettings writingContext;
    bool lowPower = false;
    ReleasedAnswers model;
    ReleasedAnswers rewriter;
    std::function<QString(const LearningSample&, const RefinementGuidance&)> rewrite;
    std::vector<Completion> completions;
    std::vector<Rewrite> rewrites;
    std::unique_ptr<StoreOnState> subject;
    std::unique_ptr<StyleLearningService> service;
};
