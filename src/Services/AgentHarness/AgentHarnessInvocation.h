#pragma once

#include "Services/AgentHarness/AgentHarnessOutputFormat.h"

#include <QMap>
#include <QString>
#include <QStringList>

// One one-shot run of an agent tool.
struct AgentHarnessInvocation {
    QStringList arguments; // after the executable
    QString standardInput; // written as UTF-8
    AgentHarnessOutputFormat outputFormat;
    QMap<QString, QString> environment; // added to the environment the service prepares

    bool operator==(const AgentHarnessInvocation&) const = default;
};
