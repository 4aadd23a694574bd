#include "Platform/DBus/DBusSignal.h"

#include "Utilities/AppLogger.h"

bool DBusSignal::connect(QDBusConnection& bus, const Source& source, QObject* receiver, const char* slot,
                         const QLoggingCategory& category)
{
    if (bus.connect(source.service, source.path, source.interface, source.name, receiver, slot)) {
        return true;
    }
    const QString signal = source.interface + QLatin1Char('.') + source.name;
    if (!bus.isConnected()) {
        AppLogger::warning(QStringLiteral("%1 is not followed: no bus").arg(signal), category);
        return false;
    }
    AppLogger::error(
        QStringLiteral("%1 is not followed: the bus refused %2").arg(signal, QString::fromLatin1(slot + 1)),
        std::nullopt, category);
    Q_ASSERT_X(false, "DBusSignal::connect", "a slot whose argument types QtDBus cannot read");
    return false;
}
