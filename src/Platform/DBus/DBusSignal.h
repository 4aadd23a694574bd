#pragma once

#include <QDBusConnection>
#include <QLoggingCategory>
#include <QString>

class QObject;

// Subscribing a slot to a signal on a bus. QtDBus refuses, without a word and without a match
// rule reaching the bus, a slot with an argument type the meta-type system does not know yet
// (QDBusVariant until something registers it), so the app would never hear the signal.
namespace DBusSignal {

struct Source {
    QString service;
    QString path;
    QString interface;
    QString name;
};

// Whether the slot now hears the signal. A refusal is logged; on a connected bus only a fault
// in the code refuses, so a debug build, as the tests run, stops there.
bool connect(QDBusConnection& bus, const Source& source, QObject* receiver, const char* slot,
             const QLoggingCategory& category);

}
