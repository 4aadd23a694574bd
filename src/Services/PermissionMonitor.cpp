#include "Services/PermissionMonitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <algorithm>

namespace {

const QString accessibilityBusService = QStringLiteral("org.a11y.Bus");
const QString accessibilityBusPath = QStringLiteral("/org/a11y/bus");

QDBusMessage accessibilityBusCall(const QString& interface, const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(accessibilityBusService, accessibilityBusPath, interface, method);
    message.setArguments(arguments);
    return message;
}

// The two answers a check waits for; either failing leaves the check without a reading.
struct TrustAnswers {
    int pending = 2;
    bool failed = false;
    bool isEnabled = false;
    bool hasBus = false;
};

}

PermissionMonitor::Subscription::Subscription(PermissionMonitor& monitor, int id)
    : monitor_(&monitor)
    , id_(id)
{
}

PermissionMonitor::Subscription::~Subscription()
{
    if (monitor_) {
        monitor_->unsubscribe(id_);
    }
}

PermissionMonitor::PermissionMonitor(Options options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options))
{
}

PermissionMonitor::~PermissionMonitor() = default;

PermissionMonitor& PermissionMonitor::shared()
{
    static PermissionMonitor* monitor = new PermissionMonitor({}, QCoreApplication::instance());
    return *monitor;
}

std::unique_ptr<PermissionMonitor::Subscription> PermissionMonitor::subscribe(double seconds)
{
    const int id = nextSubscription_++;
    intervals_[id] = seconds;
    schedule();
    check();
    return std::make_unique<Subscription>(*this, id);
}

void PermissionMonitor::unsubscribe(int id)
{
    intervals_.erase(id);
    schedule();
}

void PermissionMonitor::schedule()
{
    if (intervals_.empty()) {
        pendingTick_.reset();
        return;
    }
    const double interval =
        std::min_element(intervals_.begin(), intervals_.end(), [](const auto& left, const auto& right) {
            return left.second < right.second;
        })->second;
    pendingTick_ = options_.scheduler->after(interval, [self = QPointer(this)] {
        if (self) {
            self->tick();
        }
    });
}

void PermissionMonitor::tick()
{
    schedule();
    check();
}

void PermissionMonitor::check()
{
    if (isChecking_) {
        return;
    }
    isChecking_ = true;
    const MicrophoneStatus microphone = options_.microphoneStatus();
    if (microphone != microphoneStatus_) {
        microphoneStatus_ = microphone;
        emit microphoneStatusChanged();
    }

    if (!options_.bus.isConnected()) {
        // A call on a closed connection never reports back; the check ends on the next turn, as
        // any other would.
        QMetaObject::invokeMethod(
            this, [this] { finishCheck(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    auto answers = std::make_shared<TrustAnswers>();
    const auto answered = [this, answers](QDBusPendingCallWatcher* watcher, auto read) {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            answers->failed = true;
        } else {
            read(reply.arguments().first());
        }
        if (--answers->pending == 0) {
            finishCheck(answers->failed ? std::nullopt : std::optional(answers->isEnabled && answers->hasBus));
        }
    };
    const auto ask = [this, &answered](const QDBusMessage& message, auto read) {
        auto* watcher =
            new QDBusPendingCallWatcher(options_.bus.asyncCall(message, options_.callTimeoutMilliseconds), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [answered, read](QDBusPendingCallWatcher* finished) { answered(finished, read); });
    };
    ask(accessibilityBusCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                             {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled")}),
        [answers](const QVariant& value) { answers->isEnabled = value.value<QDBusVariant>().variant().toBool(); });
    ask(accessibilityBusCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        [answers](const QVariant& value) { answers->hasBus = !value.toString().isEmpty(); });
}

void PermissionMonitor::finishCheck(std::optional<bool> trusted)
{
    isChecking_ = false;
    if (trusted && trusted != accessibilityTrusted_) {
        accessibilityTrusted_ = trusted;
        emit accessibilityTrustedChanged();
    }
    emit checked();
}

void PermissionMonitor::readAccessibility(QObject* context, std::function<void(bool)> answered)
{
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(this, &PermissionMonitor::checked, context, [this, once, answered = std::move(answered)] {
        disconnect(*once);
        if (accessibilityTrusted_) {
            answered(*accessibilityTrusted_);
        }
    });
    check();
}

void PermissionMonitor::enableAccessibility(QObject* context, std::function<void(bool)> answered)
{
    if (!options_.bus.isConnected()) {
        QMetaObject::invokeMethod(
            context, [answered = std::move(answered)] { answered(false); }, Qt::QueuedConnection);
        return;
    }
    const QDBusMessage turnOn = accessibilityBusCall(
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
        {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(true))});
    auto* watcher = new QDBusPendingCallWatcher(options_.bus.asyncCall(turnOn, options_.callTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (!finished->isError()) {
            check();
        }
    });
    connect(watcher, &QDBusPendingCallWatcher::finished, context,
            [answered = std::move(answered)](QDBusPendingCallWatcher* finished) { answered(!finished->isError()); });
}
