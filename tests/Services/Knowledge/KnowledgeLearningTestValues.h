#pragma once

#include "Services/Knowledge/SuggestionOutcome.h"

#include <QFile>
#include <QString>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace KnowledgeLearningTestValues {

// A file of tests/fixtures/knowledge, its ends trimmed.
inline QByteArray knowledgeFixture(const char* name)
{
    QFile file(QStringLiteral(TARVIK_TEST_FIXTURES "/knowledge/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().trimmed();
}

// A readable fixed UUID ending in the number.
inline QUuid uuid(int n)
{
    return QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

inline SuggestionOutcome outcome(const QString& suggested, const QString& taken = {},
                                 const std::optional<QString>& sent = {}, const std::vector<QUuid>& notes = {})
{
    SuggestionOutcome result;
    result.suggested = suggested;
    result.taken = taken;
    result.sent = sent;
    result.notes = notes;
    return result;
}

}
