#include "App/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

const QString objectPath = QStringLiteral("/Instance");
const QString interfaceName = QStringLiteral("no.kelmora.tarvik.Instance");

}

SingleInstance::SingleInstance(QDBusConnection bus, QString serviceName, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
    , serviceName_(std::move(serviceName))
{
}

bool SingleInstance::claim()
{
    if (!bus_.isConnected()) {
        return false;
    }
    // The object goes up first, so a launch that finds the name can always reach it.
    if (!bus_.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots)) {
        return false;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus_.interface()->registerService(
        serviceName_, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        return true;
    }
    bus_.unregisterObject(objectPath);
    return false;
}

bool SingleInstance::activateRunning(const QString& startupId)
{
    if (!bus_.isConnected()) {
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName_, objectPath, interfaceName, QStringLiteral("Activate"));
    call << startupId;
    return bus_.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::Activate(const QString& startupId)
{
    emit activationRequested(startupId);
}
