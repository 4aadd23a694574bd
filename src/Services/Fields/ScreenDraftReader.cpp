#include "Services/Fields/ScreenDraftReader.h"

#include "Models/InterfaceSurface.h"
#include "Models/WritingCompanionSettings.h"
#include "Services/Fields/ReadingOrder.h"
#include "Services/Fields/ScreenDraftDesktop.h"
#include "Services/Fields/VisualWritingConsent.h"
#include "Services/Fields/WebAppAccessibility.h"
#include "Services/Learning/InputActivity.h"
#include "Services/Observation/WritingObserver.h"

#include <atomic>

namespace {

// The canvas's non-blank lines in reading order.
std::vector<ScreenText::Line> canvasLines(const std::vector<ScreenText::Line>& lines, const QRectF& canvas)
{
    std::vector<ScreenText::Line> inside;
    for (const auto& line : lines)
        if (canvas.contains(line.frame) && !line.text.trimmed().isEmpty())
            inside.push_back(line);
    return ReadingOrder::sorted(std::move(inside), [](const ScreenText::Line& line) { return line.frame; });
}

QString joined(const std::vector<ScreenText::Line>& lines)
{
    QStringList texts;
    for (const auto& line : lines)
        texts.append(line.text);
    return texts.join(u'\n');
}

}

// The time-out and the reading race to answer; whichever comes first answers alone.
struct ScreenDraftReader::Delivery {
    std::function<void(std::optional<ScreenDraftReading>)> completion;
    std::atomic<bool> delivered = false;

    void once(std::optional<ScreenDraftReading> reading)
    {
        if (!delivered.exchange(true))
            completion(std::move(reading));
    }
};

ScreenDraftReader::ScreenDraftReader(DefaultsStore& defaults, ScreenDraftDesktop& desktop, InputActivity* input,
                                     Threads threads, Clock clock)
    : defaults_(defaults)
    , desktop_(desktop)
    , input_(input)
    , threads_(std::move(threads))
    , clock_(std::move(clock))
{
}

const QSet<QString>& ScreenDraftReader::canvasRoles()
{
    static const QSet<QString> roles {QStringLiteral("AXScrollArea"), QStringLiteral("AXLayoutArea")};
    return roles;
}

bool ScreenDraftReader::permits(const QString& bundleIdentifier, bool isProtected, bool isWeb,
                                const std::optional<QString>& role, bool excluded)
{
    if (isProtected || isWeb || excluded || !role || !canvasRoles().contains(*role))
        return false;
    const QString app = bundleIdentifier.toLower();
    return !WritingCompanionSettings::alwaysExcludedApps().contains(app)
        && !WebAppAccessibility::codeEditors().contains(app) && !WritingObserver::browsers().contains(app)
        && !terminalApps().contains(app);
}

bool ScreenDraftReader::isAuthorized(const std::optional<QUuid>& consent) const
{
    if (!consent || !VisualWritingConsent::isGranted(defaults_) || !desktop_.isAccessible())
        return false;
    std::lock_guard guard(lock_);
    return *consent == consent_;
}

void ScreenDraftReader::forget()
{
    std::lock_guard guard(lock_);
    last_.reset();
    recovery_.clear();
    consent_ = QUuid::createUuid();
}

void ScreenDraftReader::setPaused(bool paused)
{
    std::lock_guard guard(lock_);
    paused_ = paused;
}

bool ScreenDraftReader::isReading() const
{
    std::lock_guard guard(lock_);
    return busy_;
}

bool ScreenDraftReader::isPaused() const
{
    std::lock_guard guard(lock_);
    return paused_;
}

quint64 ScreenDraftReader::revision() const
{
    return input_ ? input_->currentRevision() : 0;
}

bool ScreenDraftReader::watchesInput() const
{
    return input_ && input_->isAvailable();
}

std::vector<ScreenDraftReading> ScreenDraftReader::recent() const
{
    std::lock_guard guard(lock_);
    return recovery_.recent();
}

std::optional<ScreenDraftTarget> ScreenDraftReader::target(qint64 pid) const
{
    if (isPaused() || !VisualWritingConsent::isGranted(defaults_) || !desktop_.isAccessible())
        return std::nullopt;
    return desktop_.target(pid);
}

bool ScreenDraftReader::isFresh(const ScreenDraftReading& reading, quint64 revision) const
{
    const auto age = clock_() - reading.read;
    return reading.revision == revision && age >= std::chrono::steady_clock::duration::zero() && age < maximumAge;
}

std::optional<ScreenDraftReading> ScreenDraftReader::cached(qint64 pid) const
{
    std::optional<ScreenDraftReading> last;
    {
        std::lock_guard guard(lock_);
        last = last_;
    }
    if (!last || last->target.pid != pid || !isAuthorized(last->consent) || isPaused() || !isFresh(*last, revision())
        || !desktop_.showsWindow(last->target))
        return std::nullopt;
    return last;
}

void ScreenDraftReader::request(qint64 pid, std::function<void(std::optional<ScreenDraftReading>)> completion)
{
    QUuid consent;
    {
        std::lock_guard guard(lock_);
        consent = consent_;
    }
    if (!isAuthorized(consent)) {
        completion(std::nullopt);
        return;
    }
    {
        std::unique_lock guard(lock_);
        if (busy_ || paused_) {
            guard.unlock();
            completion(std::nullopt);
            return;
        }
        busy_ = true;
    }
    const auto end = clock_() + deadline;
    auto delivery = std::make_shared<Delivery>();
    delivery->completion = std::move(completion);
    threads_.timeOut(deadline, [delivery] { delivery->once(std::nullopt); });
    auto go = [this, pid, consent, end, delivery](bool watched) {
        threads_.reading([this, pid, consent, end, delivery, watched] { read(pid, consent, end, delivery, watched); });
    };
    if (input_)
        input_->start(go);
    else
        go(false);
}

void ScreenDraftReader::read(qint64 pid, const QUuid& consent, std::chrono::steady_clock::time_point end,
                             const std::shared_ptr<Delivery>& delivery, bool watched)
{
    const auto revision = this->revision();
    std::optional<ScreenDraftReading> result;
    bool finished = false;
    if (watched && isAuthorized(consent)) {
        result = reading(pid, consent, end, revision, delivery);
        finished = delivery->delivered;
    }
    if (!finished) {
        if (clock_() < end && isAuthorized(consent)) {
            {
                std::lock_guard guard(lock_);
                if (consent_ == consent)
                    last_ = result;
            }
            delivery->once(std::move(result));
        } else {
            delivery->once(std::nullopt);
        }
    }
    std::lock_guard guard(lock_);
    busy_ = false;
}

std::optional<ScreenDraftReading> ScreenDraftReader::reading(qint64 pid, const QUuid& consent,
                                                             std::chrono::steady_clock::time_point end,
                                                             quint64 revision,
                                                             const std::shared_ptr<Delivery>& delivery)
{
    const auto first = target(pid);
    if (!first)
        return std::nullopt;
    const auto recognized = desktop_.lines(*first);
    if (!recognized || recognized->empty())
        return std::nullopt;
    if (clock_() >= end || !isAuthorized(consent) || this->revision() != revision)
        return std::nullopt;
    const auto second = target(pid);
    if (!second || !second->matches(*first))
        return std::nullopt;
    const auto lines = canvasLines(*recognized, first->canvas);
    const auto text = joined(lines);
    if (text.isEmpty())
        return std::nullopt;
    ScreenDraftLayout layout(lines);
    auto insertion = desktop_.insertion(*first, layout.lines());
    const auto third = target(pid);
    if (!third || !third->matches(*first)) {
        // A focus that moved while the caret was read gives no answer at all, not even a cleared one.
        delivery->once(std::nullopt);
        return std::nullopt;
    }
    std::lock_guard guard(lock_);
    if (consent_ != consent || paused_ || clock_() >= end || this->revision() != revision)
        return std::nullopt;
    return recovery_.observation(*first, text, revision, consent, clock_(), std::move(layout), std::move(insertion));
}

bool ScreenDraftReader::mayPaste(const ScreenDraftReading& reading) const
{
    const auto revision = this->revision();
    return isAuthorized(reading.consent) && watchesInput() && !isPaused() && isFresh(reading, revision)
        && desktop_.mayPaste(reading.target) && this->revision() == revision;
}

bool ScreenDraftReader::consume(const ScreenDraftReading& reading)
{
    std::lock_guard guard(lock_);
    if (!last_ || last_->authorization != reading.authorization)
        return false;
    last_.reset();
    return true;
}

void ScreenDraftReader::submit(const QString& text, const ScreenDraftReading& reading,
                               std::function<void(WritingInsertionResult)> completion)
{
    threads_.reading([this, text, reading, completion = std::move(completion)]() mutable {
        const auto current = text.isEmpty() ? std::nullopt : target(reading.target.pid);
        const bool possible = current && isAuthorized(reading.consent) && watchesInput() && !isPaused()
            && isFresh(reading, revision()) && reading.target.matches(*current);
        threads_.main([this, text, reading, possible, completion = std::move(completion)] {
            const bool pasted = possible && mayPaste(reading) && consume(reading) && desktop_.copy(text)
                && mayPaste(reading) && desktop_.paste();
            completion(pasted ? WritingInsertionResult::submitted : WritingInsertionResult::notAttempted);
        });
    });
}
