#include "Services/Fields/VisualWritingReader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

TEST(VisualWritingReaderTest, InsertIsTurnedAwayLaterOnTheMainThreadWithTheClipboardUntouched)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    VisualWritingReader reader;
    VisualWritingReader::Observation observation;
    observation.id = QUuid::createUuid();
    std::optional<WritingInsertionResult> result;
    bool completedOnMainThread = false;
    reader.insert(QStringLiteral("Hello 👋"), observation, [&](WritingInsertionResult given) {
        completedOnMainThread = QThread::currentThread() == qApp->thread();
        result = given;
    });
    EXPECT_FALSE(result.has_value());

    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    EXPECT_EQ(result, WritingInsertionResult::notAttempted);
    EXPECT_TRUE(completedOnMainThread);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST(VisualWritingReaderTest, EachForgetRenewsTheConsentAndKeepsNothing)
{
    VisualWritingReader reader;
    const QUuid first = reader.consent();
    reader.forget();
    const QUuid second = reader.consent();
    reader.forget();

    EXPECT_FALSE(reader.last().has_value());
    EXPECT_NE(first, second);
    EXPECT_NE(second, reader.consent());
}
