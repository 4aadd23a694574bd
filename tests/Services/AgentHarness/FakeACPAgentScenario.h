#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A scenario for the fake agent (tests/Helpers/FakeACPAgent.py) that answers every request as a
// willing agent does, but for the methods whose answers are given (a JSON object from method to
// answer, as the fake agent reads them).
inline QByteArray willingAgentScenario(const QByteArray& answers = "{}")
{
    QJsonObject merged = QJsonDocument::fromJson(R"({
        "initialize": {"result": {"protocolVersion": 1,
                                  "agentCapabilities": {"sessionCapabilities": {"close": {}}}}},
        "session/new": {"result": {"sessionId": "$session"}},
        "session/set_config_option": {"result": {}},
        "session/set_model": {"result": {}},
        "session/prompt": {"updates": ["Hello"], "result": {"stopReason": "end_turn"}},
        "session/close": {"result": {}}
    })")
                             .object();
    const QJsonObject given = QJsonDocument::fromJson(answers).object();
    EXPECT_FALSE(given.isEmpty() && answers != "{}") << "unreadable answers";
    for (auto answer = given.begin(); answer != given.end(); ++answer) {
        merged.insert(answer.key(), answer.value());
    }
    return QJsonDocument(QJsonArray {QJsonObject {{"answers", merged}}}).toJson();
}

// The parameters of every request of the method that the agent read, in order, from its log.
inline QList<QJsonObject> fakeAgentRequests(const QStringList& log, const QString& method)
{
    QList<QJsonObject> found;
    for (const QString& line : log) {
        if (!line.startsWith("read ")) {
            continue;
        }
        const QJsonObject message = QJsonDocument::fromJson(line.mid(5).toUtf8()).object();
        if (message.value("method").toString() == method) {
            found.append(message.value("params").toObject());
        }
    }
    return found;
}
