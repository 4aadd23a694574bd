#include "Platform/AtSpi/AtSpiFocusTracker.h"

#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/AtSpiState.h"
#include "Platform/DBus/DBusSignal.h"
#include "Utilities/AppLogger.h"

#include <QDBusMessage>
#include <deque>

namespace {

// The bounds of the caret-holder search, which this search of a window follows.
constexpr int maximumEntries = 160;
constexpr int maximumDepth = 10;

bool has(quint64 states, AtSpiState state)
{
    return (states >> static_cast<quint32>(state)) & 1U;
}

}

AtSpiFocusTracker::AtSpiFocusTracker(AtSpiClient& client, QObject* parent)
    : QObject(parent)
    , client_(client)
{
}

AtSpiFocusTracker& AtSpiFocusTracker::shared()
{
    static AtSpiFocusTracker tracker(AtSpiClient::shared());
    return tracker;
}

bool AtSpiFocusTracker::start()
{
    if (isTracking()) {
        return true;
    }
    QDBusConnection bus = client_.connection();
    if (!bus.isConnected()) {
        AppLogger::warning(QStringLiteral("Focus changes are not followed: no accessibility bus"),
                           AppLogger::permissions());
        return false;
    }
    const bool isConnected = DBusSignal::connect(
        bus, {QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged")},
        this, SLOT(stateChanged(QDBusMessage)), AppLogger::permissions());
    // Apps send events only while some client has asked for them.
    QDBusMessage registration = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
    registration.setArguments({QStringLiteral("object:state-changed:focused")});
    const QDBusMessage reply = bus.call(registration, QDBus::Block, 2000);
    if (!isConnected || reply.type() != QDBusMessage::ReplyMessage) {
        AppLogger::warning(QStringLiteral("Focus changes are not followed: %1").arg(reply.errorMessage()),
                           AppLogger::permissions());
        return false;
    }
    QMutexLocker lock(&mutex_);
    isTracking_ = true;
    return true;
}

bool AtSpiFocusTracker::isTracking() const
{
    QMutexLocker lock(&mutex_);
    return isTracking_;
}

void AtSpiFocusTracker::stateChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).toString() != QLatin1String("focused")) {
        return;
    }
    const AtSpiObject object {message.service(), message.path()};
    const std::optional<qint64> processId = client_.processId(object.service);
    if (!processId) {
        return;
    }
    const bool gained = arguments.at(1).toInt() != 0;
    QMutexLocker lock(&mutex_);
    if (gained) {
        focusByProcess_.insert(*processId, object);
        latest_ = Focus {object, *processId};
        return;
    }
    if (focusByProcess_.value(*processId) == object) {
        focusByProcess_.remove(*processId);
    }
    if (latest_ && latest_->object == object) {
        latest_.reset();
    }
}

std::optional<AtSpiObject> AtSpiFocusTracker::focusedObject(qint64 processId)
{
    {
        QMutexLocker lock(&mutex_);
        if (const auto known = focusByProcess_.constFind(processId); known != focusByProcess_.constEnd()) {
            return *known;
        }
    }
    return searchFocus(processId);
}

std::optional<AtSpiFocusTracker::Focus> AtSpiFocusTracker::latestFocus() const
{
    QMutexLocker lock(&mutex_);
    return latest_;
}

std::optional<AtSpiObject> AtSpiFocusTracker::searchFocus(qint64 processId)
{
    const std::optional<AtSpiObject> application = client_.application(processId);
    if (!application) {
        return std::nullopt;
    }
    std::optional<AtSpiObject> activeWindow;
    for (const AtSpiObject& window : client_.children(*application).value_or(std::vector<AtSpiObject> {})) {
        if (has(client_.states(window).value_or(0), AtSpiState::active)) {
            activeWindow = window;
            break;
        }
    }
    if (!activeWindow) {
        return std::nullopt;
    }
    // Most toolkits answer the question themselves, however deep the field lies (a document's
    // paragraph sits behind hundreds of menu entries). A toolkit may mark the widget around the
    // field focused too; the innermost one holds the keys. The bounded walk serves the rest.
    const std::optional<std::vector<AtSpiObject>> focused =
        client_.descendantsInState(*activeWindow, AtSpiState::focused);
    if (focused && !focused->empty()) {
        return focused->back();
    }
    std::deque<std::pair<AtSpiObject, int>> queue {{*activeWindow, 0}};
    for (int taken = 0; taken < maximumEntries && !queue.empty(); ++taken) {
        const auto [object, depth] = queue.front();
        queue.pop_front();
        if (depth > 0 && has(client_.states(object).value_or(0), AtSpiState::focused)) {
            return object;
        }
        if (depth < maximumDepth) {
            for (const AtSpiObject& child : client_.children(object).value_or(std::vector<AtSpiObject> {})) {
                queue.emplace_back(child, depth + 1);
            }
        }
    }
    return std::nullopt;
}
