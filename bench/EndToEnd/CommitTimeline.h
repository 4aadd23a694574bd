#pragma once

#include "Controllers/DictationDesktop.h"

#include <QMutex>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

// What the recorder window controller did on the desktop during one dictation, step by step: the
// desktop it is given passes every call to the real one and notes when each began and ended, from
// whichever thread it was made. Printed against the moment the commit started.
class CommitTimeline {
public:
    using Clock = std::chrono::steady_clock;

    struct Step {
        QString name;
        Clock::time_point began;
        Clock::time_point ended;
    };

    void clear()
    {
        QMutexLocker lock(&mutex_);
        steps_.clear();
    }

    void note(QString name, Clock::time_point began, Clock::time_point ended = Clock::now())
    {
        QMutexLocker lock(&mutex_);
        steps_.push_back({std::move(name), began, ended});
    }

    // The real desktop with each call the commit makes noted; what the bench itself wraps stays
    // wrapped.
    DictationDesktop timed(DictationDesktop desktop)
    {
        desktop.frontApp = [this, frontApp = desktop.frontApp] {
            const Clock::time_point began = Clock::now();
            const std::optional<DictationDesktop::App> front = frontApp();
            note(QStringLiteral("front app read: %1")
                     .arg(front ? front->bundleIdentifier.value_or(QStringLiteral("unnamed")) : QStringLiteral("none")),
                 began);
            return front;
        };
        desktop.copy = [this, copy = desktop.copy](const QString& text) {
            const Clock::time_point began = Clock::now();
            copy(text);
            note(QStringLiteral("text copied"), began);
        };
        desktop.isTrusted = [this, isTrusted = desktop.isTrusted] {
            const Clock::time_point began = Clock::now();
            const bool trusted = isTrusted();
            note(QStringLiteral("accessibility test"), began);
            return trusted;
        };
        desktop.captureField = [this, capture = desktop.captureField](qint64 processIdentifier) {
            const Clock::time_point began = Clock::now();
            DictationDesktop::FieldPointer field = capture(processIdentifier);
            note(field ? QStringLiteral("field captured") : QStringLiteral("no field captured"), began);
            return field ? std::make_shared<TimedField>(*this, std::move(field)) : nullptr;
        };
        desktop.activate = [this, activate = desktop.activate](const DictationDesktop::App& app) {
            const Clock::time_point began = Clock::now();
            const bool asked = activate(app);
            note(QStringLiteral("window activation asked"), began);
            return asked;
        };
        desktop.paste = [this, paste = desktop.paste](QString text, bool forTerminal,
                                                      std::function<void()> pastedLate) -> QCoro::Task<PasteOutcome> {
            const Clock::time_point began = Clock::now();
            const PasteOutcome outcome = co_await paste(std::move(text), forTerminal, std::move(pastedLate));
            note(outcome == PasteOutcome::pasted ? QStringLiteral("paste taken by the app")
                                                 : QStringLiteral("paste not taken"),
                 began);
            co_return outcome;
        };
        desktop.follow = [this, follow = desktop.follow](const DictationRecord& record, qint64 processIdentifier) {
            note(QStringLiteral("confirmed: correction following begins"), Clock::now());
            follow(record, processIdentifier);
        };
        desktop.deliveredUnfollowed = [this, unfollowed = desktop.deliveredUnfollowed] {
            note(QStringLiteral("confirmed: delivered unfollowed"), Clock::now());
            unfollowed();
        };
        return desktop;
    }

    // Milliseconds from the commit's start to each step's start and end, in the order they began.
    void print(Clock::time_point commitStarted, std::optional<Clock::time_point> readable) const
    {
        std::vector<Step> steps;
        {
            QMutexLocker lock(&mutex_);
            steps = steps_;
        }
        if (readable) {
            steps.push_back({QStringLiteral("text readable in the field"), *readable, *readable});
        }
        std::stable_sort(steps.begin(), steps.end(),
                         [](const Step& left, const Step& right) { return left.began < right.began; });
        const auto since = [commitStarted](Clock::time_point moment) {
            return std::chrono::duration<double, std::milli>(moment - commitStarted).count();
        };
        std::printf("\nOne commit, milliseconds from its start (step began → ended):\n");
        for (const Step& step : steps) {
            std::printf("  %8.1f → %8.1f  %s\n", since(step.began), since(step.ended), qPrintable(step.name));
        }
    }

private:
    class TimedField : public DictationDesktop::Field {
    public:
        TimedField(CommitTimeline& timeline, DictationDesktop::FieldPointer field)
            : timeline_(timeline)
            , field_(std::move(field))
        {
        }

        qint64 processIdentifier() const override { return field_->processIdentifier(); }
        FieldFocus focusState() const override
        {
            const Clock::time_point began = Clock::now();
            const FieldFocus focus = field_->focusState();
            timeline_.note(focus == FieldFocus::held        ? QStringLiteral("focus test: kept")
                               : focus == FieldFocus::elsewhere ? QStringLiteral("focus test: lost")
                                                                : QStringLiteral("focus test: unanswered"),
                           began);
            return focus;
        }
        bool focus() const override
        {
            const Clock::time_point began = Clock::now();
            const bool focused = field_->focus();
            timeline_.note(QStringLiteral("field focused again"), began);
            return focused;
        }
        WritingInsertionResult attemptInsertion(const QString& text) const override
        {
            const Clock::time_point began = Clock::now();
            const WritingInsertionResult result = field_->attemptInsertion(text);
            timeline_.note(QStringLiteral("insertion into the field (result %1)").arg(int(result)), began);
            return result;
        }

    private:
        CommitTimeline& timeline_;
        DictationDesktop::FieldPointer field_;
    };

    mutable QMutex mutex_;
    std::vector<Step> steps_;
};
