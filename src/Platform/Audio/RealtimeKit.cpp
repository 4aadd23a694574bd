#include "Platform/Audio/RealtimeKit.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <algorithm>
#include <sched.h>
#include <sys/resource.h>

namespace {

const QString interfaceName = QString::fromLatin1(RealtimeKit::service);

QDBusMessage call(const QDBusConnection& connection, const QString& method, const QVariantList& arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(interfaceName, QString::fromLatin1(RealtimeKit::path), interfaceName, method);
    message.setArguments(arguments);
    return connection.call(message, QDBus::Block, RealtimeKit::callTimeoutMilliseconds);
}

std::optional<qlonglong> property(const QDBusConnection& connection, const char* name)
{
    const QDBusMessage reply = connection.call(
        QDBusMessage::createMethodCall(interfaceName, QString::fromLatin1(RealtimeKit::path),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"))
            << interfaceName << QString::fromLatin1(name),
        QDBus::Block, RealtimeKit::callTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    bool isNumber = false;
    const qlonglong number = value.toLongLong(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

bool isAbsence(const QDBusMessage& reply)
{
    const QDBusError::ErrorType type = QDBusError(reply).type();
    return type == QDBusError::ServiceUnknown || type == QDBusError::Disconnected || type == QDBusError::NoServer;
}

QString problemOf(const QDBusMessage& reply)
{
    return reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
}

// The broker refuses a process whose real-time threads could run unbounded.
bool boundRealTime(qlonglong brokerBoundMicroseconds)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_RTTIME, &limit) != 0) {
        return false;
    }
    const auto bound = static_cast<rlim_t>(brokerBoundMicroseconds);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= bound) {
        return true;
    }
    limit.rlim_cur = bound;
    limit.rlim_max = bound;
    return ::setrlimit(RLIMIT_RTTIME, &limit) == 0;
}

}

RealtimeKit::RealtimeKit(QDBusConnection connection)
    : connection_(std::move(connection))
{
}

RealtimeKit::Outcome RealtimeKit::raiseThread(pid_t thread, int niceValue) const
{
    if (!connection_.isConnected()) {
        return {.grant = std::nullopt,
                .problem = QStringLiteral("no system bus: ") + connection_.lastError().message(),
                .isAbsent = true};
    }
    const std::optional<qlonglong> maximumPriority = property(connection_, "MaxRealtimePriority");
    const std::optional<qlonglong> rtTimeBound = property(connection_, "RTTimeUSecMax");
    const int priority = sched_get_priority_min(SCHED_RR);
    if (maximumPriority && rtTimeBound && *maximumPriority >= priority && boundRealTime(*rtTimeBound)) {
        const QDBusMessage reply = call(connection_, QStringLiteral("MakeThreadRealtime"),
                                        {QVariant::fromValue(quint64(thread)), QVariant::fromValue(quint32(priority))});
        if (reply.type() == QDBusMessage::ReplyMessage) {
            return {.grant = Grant::realTime, .problem = {}, .isAbsent = false};
        }
    }
    const int leastNiceValue = int(property(connection_, "MinNiceLevel").value_or(niceValue));
    const QDBusMessage reply =
        call(connection_, QStringLiteral("MakeThreadHighPriority"),
             {QVariant::fromValue(quint64(thread)), QVariant::fromValue(qint32(std::max(niceValue, leastNiceValue)))});
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return {.grant = Grant::niceValue, .problem = {}, .isAbsent = false};
    }
    return {.grant = std::nullopt, .problem = problemOf(reply), .isAbsent = isAbsence(reply)};
}
