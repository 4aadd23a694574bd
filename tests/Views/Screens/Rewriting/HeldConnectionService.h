#pragma once

#include "Views/Screens/Rewriting/RewritingConnectionServicing.h"

#include <QStringList>
#include <algorithm>
#include <any>
#include <coroutine>
#include <exception>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

// Back-ends whose every answer waits until the test gives it, so a test can change the settings
// while a call is under way. Calls are kept in order; `answer` and `fail` release the oldest
// unanswered call of a name, and the model resumes at once, inside them.
//
//     model->checkConnection();
//     connection.answer("availableModels", models);
//
// Whatever is still unanswered when the service goes fails, so no operation stays suspended.
class HeldConnectionService : public RewritingConnectionServicing {
public:
    struct Call {
        QString name;
        LLMPostProcessingConfiguration configuration; // of the calls that take one
        QStringList arguments; // names and endpoints, as given
        std::coroutine_handle<> waiter;
        std::any value;
        std::exception_ptr failure;
        bool released = false;
    };

    ~HeldConnectionService() override
    {
        while (const auto call = oldestPending({})) {
            release(call, {}, std::make_exception_ptr(std::runtime_error("the test ended")));
        }
    }

    QCoro::Task<std::vector<LocalLLMModel>> availableModels(LLMPostProcessingConfiguration configuration) override
    {
        auto waiting = held<std::vector<LocalLLMModel>>(hold("availableModels", configuration));
        co_return co_await waiting;
    }
    QCoro::Task<double> verifyCloudRefinementConnection(LLMPostProcessingConfiguration configuration) override
    {
        auto waiting = held<double>(hold("verifyCloudRefinementConnection", configuration));
        co_return co_await waiting;
    }
    QCoro::Task<AgentHarnessStatus> agentHarnessStatus(LLMPostProcessingConfiguration configuration) override
    {
        auto waiting = held<AgentHarnessStatus>(hold("agentHarnessStatus", configuration));
        co_return co_await waiting;
    }
    QCoro::Task<std::optional<QString>> locateAgentHarness(LLMProvider provider) override
    {
        auto waiting = held<std::optional<QString>>(hold("locateAgentHarness", {}, {toRaw(provider)}));
        co_return co_await waiting;
    }
    void prepareAgentHarness(const LLMPostProcessingConfiguration& configuration, bool evenIfDisabled) override
    {
        prepared.push_back({configuration, evenIfDisabled});
    }
    QCoro::Task<QSet<QString>> loadedOllamaModels(QString endpoint) override
    {
        auto waiting = held<QSet<QString>>(hold("loadedOllamaModels", {}, {endpoint}));
        co_return co_await waiting;
    }
    QCoro::Task<> pullOllamaModel(QString name, QString endpoint) override
    {
        auto waiting = held<std::monostate>(hold("pullOllamaModel", {}, {name, endpoint}));
        co_await waiting;
    }
    QCoro::Task<> deleteOllamaModel(QString name, QString endpoint) override
    {
        auto waiting = held<std::monostate>(hold("deleteOllamaModel", {}, {name, endpoint}));
        co_await waiting;
    }
    QCoro::Task<> unloadOllamaModel(QString name, QString endpoint) override
    {
        auto waiting = held<std::monostate>(hold("unloadOllamaModel", {}, {name, endpoint}));
        co_await waiting;
    }

    // Releases the oldest unanswered call of the name with the value (nothing for the calls
    // that answer nothing); false, with a failed expectation, when none waits.
    template <typename T = std::monostate>
    bool answer(const QString& name, T value = {})
    {
        return release(oldestPending(name), std::any(std::move(value)), nullptr);
    }
    template <typename Error>
    bool fail(const QString& name, Error error)
    {
        return release(oldestPending(name), {}, std::make_exception_ptr(std::move(error)));
    }

    bool isWaiting(const QString& name) const { return oldestPending(name) != nullptr; }
    int timesCalled(const QString& name) const
    {
        return int(std::count_if(calls.begin(), calls.end(), [&](const auto& call) { return call->name == name; }));
    }
    // The latest call of the name.
    const Call& last(const QString& name) const
    {
        for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
            if ((*call)->name == name) {
                return **call;
            }
        }
        throw std::logic_error("no such call");
    }

    struct Preparation {
        LLMPostProcessingConfiguration configuration;
        bool evenIfDisabled;
    };

    std::vector<std::shared_ptr<Call>> calls;
    std::vector<Preparation> prepared;

private:
    template <typename T>
    struct Held {
        std::shared_ptr<Call> call;

        bool await_ready() const noexcept { return call->released; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { call->waiter = waiter; }
        T await_resume() const
        {
            if (call->failure) {
                std::rethrow_exception(call->failure);
            }
            return std::any_cast<T>(call->value);
        }
    };

    template <typename T>
    static Held<T> held(std::shared_ptr<Call> call)
    {
        return Held<T> {std::move(call)};
    }

    std::shared_ptr<Call> hold(const QString& name, const LLMPostProcessingConfiguration& configuration,
                               const QStringList& arguments = {})
    {
        auto call = std::make_shared<Call>();
        call->name = name;
        call->configuration = configuration;
        call->arguments = arguments;
        calls.push_back(call);
        return call;
    }

    std::shared_ptr<Call> oldestPending(const QString& name) const
    {
        for (const auto& call : calls) {
            if (!call->released && (name.isEmpty() || call->name == name)) {
                return call;
            }
        }
        return nullptr;
    }

    static bool release(const std::shared_ptr<Call>& call, std::any value, std::exception_ptr failure)
    {
        EXPECT_TRUE(call) << "no call waits for an answer";
        if (!call) {
            return false;
        }
        call->value = std::move(value);
        call->failure = std::move(failure);
        call->released = true;
        if (call->waiter) {
            std::exchange(call->waiter, {}).resume();
        }
        return true;
    }
};
