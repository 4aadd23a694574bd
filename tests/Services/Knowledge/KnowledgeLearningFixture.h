#pragma once

#include "Models/LLMProvider.h"
#include "Services/Knowledge/KnowledgeLearningService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/ReleasedAnswers.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestScheduler.h"

#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A knowledge learning service on a real knowledge store in a temporary folder, with a test
// clock, settings the test changes at will, a model whose answers the test gives out, and rewrites
// of kept samples that the test answers the same way or at once through `rewriter`.
class KnowledgeLearningFixture : public testing::Test {
protected:
    using State = KnowledgeLearningService::State;

    struct Completion {
        QString instructions;
        QString input;
        LLMPostProcessingConfiguration configuration;
        LocalLLMGenerationSettings settings;
        std::chrono::milliseconds timeout;
    };

    using Refined = KnowledgeLearningService::Refined;

    struct Rewrite {
        LearningSample sample;
        RefinementGuidance guidance;
    };

    inline static const QString readableReply = QStringLiteral(
        R"({"notes": [{"kind": "topic", "subject": "Rollouts", "text": "Prefers phased rollouts.", "from": ["m1"]}]})");

    // An Ollama model that rewrites, learns dictations and serves the companion, which learns
    // from writing.
    static State localState()
    {
        State state;
        state.rewriting.provider = LLMProvider::ollama;
        state.rewriting.isEnabled = true;
        state.rewriting.model = QStringLiteral("llama3");
        state.companion.learnsFromWriting = true;
        return state;
    }

    // A verified cloud model the companion may use; dictations and notes learned from them only
    // with the knowledge permission.
    static State cloudState(bool knowledgeGranted)
    {
        State state = localState();
        state.rewriting.provider = LLMProvider::openAI;
        state.rewriting.model = QStringLiteral("gpt-4o");
        state.rewriting.isCloudConnectionVerified = true;
        state.companion.cloudGrant = WritingCompanionSettings::grant(state.rewriting);
        if (knowledgeGranted) {
            state.learning.knowledgeGrant = WritingCompanionSettings::grant(state.rewriting);
        }
        return state;
    }

    void SetUp() override { make(); }

    void make()
    {
        service.reset();
        store = std::make_unique<KnowledgeStore>(folder.filePath(QStringLiteral("Knowledge/knowledge.json")),
                                                 folder.filePath(QStringLiteral("Writing/memory.json")), start,
                                                 QTimeZone::utc(), [] { return std::optional<QString>(); });
        KnowledgeLearningService::Collaborators collaborators;
        collaborators.complete = [this](QString instructions, QString input, LLMPostProcessingConfiguration used,
                                        LocalLLMGenerationSettings generation, std::chrono::milliseconds timeout,
                                        std::stop_token token) {
            completions.push_back({instructions, input, used, generation, timeout});
            return model.next(std::move(token));
        };
        collaborators.refine = [this](LearningSample sample, RefinementGuidance guidance, std::stop_token token) {
            return rewrite(std::move(sample), std::move(guidance), std::move(token));
        };
        collaborators.loadSamples = [this] { return samples; };
        collaborators.styleGuidance = [](const LearningSample& sample) {
            RefinementGuidance guidance;
            guidance.surface = sample.scope.surface;
            guidance.guide = {QStringLiteral("Keep it short.")};
            return guidance;
        };
        collaborators.loadState = [this] { return state; };
        collaborators.isLowPower = [this] { return lowPower; };
        collaborators.measure = [this](const MeasuredMessage& message) { measured.push_back(message); };
        collaborators.forgetMeasured = [this] { ++forgotten; };
        collaborators.now = [this] { return scheduler.now(); };
        collaborators.scheduler = &scheduler;
        service = std::make_unique<KnowledgeLearningService>(*store, std::move(collaborators));
    }

    // A task still waiting for its model would outlive the test.
    void TearDown() override
    {
        if (service && service->hasTask()) {
            service->dictationStarted();
            EXPECT_TRUE(tasksEnded());
        }
    }

    bool runEnded()
    {
        return QTest::qWaitFor([this] { return !service->isLearning(); }, 10000);
    }

    bool tasksEnded()
    {
        return QTest::qWaitFor([this] { return !service->hasTask(); }, 10000);
    }

    // The notes the guidance gives are the notes the rewrite used, unless `rewriter` says otherwise.
    QCoro::Task<Refined> rewrite(LearningSample sample, RefinementGuidance guidance, std::stop_token token)
    {
        rewritten.push_back({sample, guidance});
        if (!rewriter) {
            const QString text = co_await rewrites.next(std::move(token));
            co_return Refined {text, guidance.knowledgeIDs};
        }
        co_await rewrites.next(std::move(token), [] { return QString(); });
        co_return rewriter(sample, guidance);
    }

    QDateTime secondsAgo(double seconds) const { return scheduler.now().addMSecs(-qint64(seconds * 1000)); }

    WrittenMessage typed(const QString& text, double age = 0) const
    {
        WrittenMessage message;
        message.date = secondsAgo(age);
        message.appName = QStringLiteral("Chat");
        message.surface = InterfaceSurface::chat;
        message.written = text;
        message.bundleIdentifier = QStringLiteral("org.example.chat");
        return message;
    }

    WrittenMessage dictation(const QString& text, double age = 0, std::optional<QUuid> historyID = std::nullopt) const
    {
        WrittenMessage message = typed(text, age);
        message.source = KnowledgeSource::dictated;
        message.historyID = historyID;
        return message;
    }

    void queue(const WrittenMessage& message) { service->receive(message, std::nullopt, std::nullopt, true); }

    std::vector<QString> written() const
    {
        std::vector<QString> texts;
        for (const WrittenMessage& message : service->queue()) {
            texts.push_back(message.written);
        }
        return texts;
    }

    const QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
    TemporaryFolder folder;
    TestScheduler scheduler {start};
    State state = localState();
    bool lowPower = false;
    ReleasedAnswers model;
    ReleasedAnswers rewrites;
    std::function<Refined(const LearningSample&, const RefinementGuidance&)> rewriter;
    std::vector<Rewrite> rewritten;
    std::vector<LearningSample> samples;
    std::vector<Completion> completions;
    std::vector<MeasuredMessage> measured;
    int forgotten = 0;
    std::unique_ptr<KnowledgeStore> store;
    std::unique_ptr<KnowledgeLearningService> service;
};
