#include "Services/Companion/CompanionFieldObserver.h"

namespace {

class DesktopFieldObserver : public CompanionFieldObserver {
public:
    explicit DesktopFieldObserver(WritingObserver::Callbacks callbacks)
        : observer_(std::move(callbacks))
    {
    }

    void update(const WritingFollowPolicy& policy) override { observer_.update(policy); }
    void dictationStarted() override { observer_.dictationStarted(); }
    void dictationEnded() override { observer_.dictationEnded(); }
    void discardAll() override { observer_.discardAll(); }
    void pin(const QSet<QUuid>& ids) override { observer_.pin(ids); }
    void caret(qsizetype location, const QUuid& field, std::function<void(std::optional<QRectF>)> completion) override
    {
        observer_.caret(location, field, std::move(completion));
    }

private:
    WritingObserver observer_;
};

}

std::unique_ptr<CompanionFieldObserver> CompanionFieldObserver::standard(WritingObserver::Callbacks callbacks)
{
    return std::make_unique<DesktopFieldObserver>(std::move(callbacks));
}
