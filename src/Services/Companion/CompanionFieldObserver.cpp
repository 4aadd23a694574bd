#include "Services/Companion/CompanionFieldObserver.h"

namespace {

class DesktopFieldObserver : public CompanionFieldObserver {
public:
    DesktopFieldObserver(WritingObserver::Callbacks callbacks, WritingObserver::Environment environment)
        : observer_(std::move(callbacks), std::move(environment))
    {
    }

    void update(const WritingFollowPolicy& policy) override { observer_.update(policy); }
    void dictationStarted() override { observer_.dictationStarted(); }
    void dictationEnded() override { observer_.dictationEnded(); }
    void discardAll() override { observer_.discardAll(); }
    void pin(const QSet<QUuid>& ids) override { observer_.pin(ids); }
    void lookNow() override { observer_.lookNow(); }
    void caret(qsizetype location, const QUuid& field, std::function<void(std::optional<QRectF>)> completion) override
    {
        observer_.caret(location, field, std::move(completion));
    }
    void insert(const QString& text, const QUuid& field, const std::optional<TextRange>& range,
                const std::optional<WritingAcceptedSpan>& ownership,
                std::function<void(WritingObserver::Insertion)> completion) override
    {
        observer_.insert(text, field, range, ownership, std::move(completion));
    }
    void paste(const QUuid& ticket, std::function<void(WritingInsertionResult)> completion) override
    {
        observer_.paste(ticket, std::move(completion));
    }
    void exclude(const QString& text, bool inserted, const QUuid& field) override
    {
        observer_.exclude(text, inserted, field);
    }

private:
    WritingObserver observer_;
};

}

std::unique_ptr<CompanionFieldObserver> CompanionFieldObserver::standard(WritingObserver::Callbacks callbacks)
{
    return standard(std::move(callbacks), WritingObserver::Environment::standard());
}

std::unique_ptr<CompanionFieldObserver> CompanionFieldObserver::standard(WritingObserver::Callbacks callbacks,
                                                                         WritingObserver::Environment environment)
{
    return std::make_unique<DesktopFieldObserver>(std::move(callbacks), std::move(environment));
}
