#pragma once

#include "Controllers/WritingDraftCompanion.h"
#include "Controllers/DictationDesktop.h"
#include "Models/DictationRecord.h"
#include "Services/Learning/CorrectionHandOn.h"

#include <QMutex>
#include <QStringList>
#include <memory>

// A desktop for the recorder window controller without X11 or AT-SPI: one front app that
// activation may bring back, one captured field, and every call the controller makes written to
// one list in order ("copy:TEXT", "paste", "paste:terminal", "follow:PID", "unfollowed",
// "ask", "activate", the services' "correction+", "style-", …). Calls come from the main thread
// and from workers, so the state is guarded.
class FakeDictationDesktop {
public:
    struct Field : DictationDesktop::Field {
        Field(FakeDictationDesktop& owner, qint64 processIdentifier)
            : owner_(owner)
            , processIdentifier_(processIdentifier)
        {
        }
        qint64 processIdentifier() const override { return processIdentifier_; }
        FieldFocus focusState() const override { return focusStateAnswer; }
        bool focus() const override
        {
            owner_.log(QStringLiteral("focus field"));
            return focusAnswer;
        }
        WritingInsertionResult attemptInsertion(const QString& text) const override
        {
            owner_.log(QStringLiteral("insert:") + text);
            return insertion;
        }

        FieldFocus focusStateAnswer = FieldFocus::held;
        bool focusAnswer = true;
        WritingInsertionResult insertion = WritingInsertionResult::inserted;

    private:
        FakeDictationDesktop& owner_;
        qint64 processIdentifier_;
    };

    class Listener : public StyleCheckScheduling, public DictationKnowledgeIntake, public WritingDraftCompanion {
    public:
        Listener(FakeDictationDesktop& owner, QString name)
            : owner_(owner)
            , name_(std::move(name))
        {
        }
        void scheduleCheck(double) override { }
        void dictated(const DictationRecord&, const QString&) override { }
        bool suggests() const override { return false; }
        void draftNow(bool) override { }
        void dictationStarted() override { owner_.log(name_ + QLatin1Char('+')); }
        void dictationEnded() override { owner_.log(name_ + QLatin1Char('-')); }

    private:
        FakeDictationDesktop& owner_;
        QString name_;
    };

    static constexpr qint64 editorProcess = 4242;
    static inline const QString editor = QStringLiteral("org.example.Editor");
    static inline const QString browser = QStringLiteral("org.example.Browser");

    QStringList calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
    void log(const QString& call) const
    {
        QMutexLocker lock(&mutex_);
        calls_.append(call);
    }
    void setFront(std::optional<DictationDesktop::App> app)
    {
        QMutexLocker lock(&mutex_);
        front_ = std::move(app);
    }

    // The editor, in front, with its text field focused.
    static DictationDesktop::App editorApp() { return {editorProcess, editor, 7}; }
    static DictationDesktop::App browserApp() { return {5151, browser, 9}; }

    bool isTrusted = true;
    PasteOutcome pasteOutcome = PasteOutcome::pasted;
    // What activating the target puts in front; none leaves the front app as it is.
    std::optional<DictationDesktop::App> frontAfterActivation = editorApp();
    std::shared_ptr<Field> field = std::make_shared<Field>(*this, editorProcess);
    Listener style {*this, QStringLiteral("style")};
    Listener knowledge {*this, QStringLiteral("knowledge")};
    Listener companion {*this, QStringLiteral("companion")};

    DictationDesktop desktop()
    {
        DictationDesktop desktop;
        desktop.frontApp = [this] {
            QMutexLocker lock(&mutex_);
            return front_;
        };
        desktop.applicationName = [](qint64) { return std::optional(QStringLiteral("Editor")); };
        desktop.isTrusted = [this] { return isTrusted; };
        desktop.requestAccessibilityPermission = [this](bool force) {
            log(force ? QStringLiteral("ask:force") : QStringLiteral("ask"));
        };
        desktop.copy = [this](const QString& text) { log(QStringLiteral("copy:") + text); };
        desktop.paste = [this](QString text, bool forTerminal, std::function<void()>) -> QCoro::Task<PasteOutcome> {
            log((forTerminal ? QStringLiteral("paste:terminal:") : QStringLiteral("paste:")) + text);
            co_return pasteOutcome;
        };
        desktop.captureField = [this](qint64 processIdentifier) -> DictationDesktop::FieldPointer {
            return field && field->processIdentifier() == processIdentifier ? field : nullptr;
        };
        desktop.activate = [this](const DictationDesktop::App&) {
            log(QStringLiteral("activate"));
            if (frontAfterActivation) {
                setFront(frontAfterActivation);
            }
            return true;
        };
        desktop.follow = [this](const DictationRecord&, qint64 processIdentifier) {
            log(QStringLiteral("follow:") + QString::number(processIdentifier));
        };
        desktop.deliveredUnfollowed = [this] { log(QStringLiteral("unfollowed")); };
        desktop.correctionDictationStarted = [this] { log(QStringLiteral("correction+")); };
        desktop.correctionDictationEnded = [this] { log(QStringLiteral("correction-")); };
        desktop.styleLearning = [this] { return &style; };
        desktop.knowledgeLearning = [this] { return &knowledge; };
        return desktop;
    }

private:
    mutable QMutex mutex_;
    mutable QStringList calls_;
    std::optional<DictationDesktop::App> front_ = editorApp();
};
