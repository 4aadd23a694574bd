#include "Models/DictationSession.h"

#include <gtest/gtest.h>

TEST(DictationSessionTest, ASecondBeginWhileActiveIsRefusedAndKeepsTheFirstTarget)
{
    DictationSession session;
    ASSERT_TRUE(session.begin(QStringLiteral("org.gnome.TextEditor"), 4242));
    const auto first = session.target();
    ASSERT_TRUE(first);

    EXPECT_FALSE(session.begin(QStringLiteral("kitty"), 7));

    const auto after = session.target();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->sessionID, first->sessionID);
    EXPECT_EQ(after->bundleIdentifier, QStringLiteral("org.gnome.TextEditor"));
    EXPECT_EQ(after->processIdentifier, 4242);
}

TEST(DictationSessionTest, ABeginWithoutAFrontAppIsStillASession)
{
    DictationSession session;
    ASSERT_TRUE(session.begin(std::nullopt, std::nullopt));

    const auto target = session.target();
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->sessionID.isNull());
    EXPECT_FALSE(target->bundleIdentifier);
    EXPECT_FALSE(target->processIdentifier);
}

TEST(DictationSessionTest, EndClearsEverythingAndTheNextDictationGetsANewId)
{
    DictationSession session;
    session.end();
    EXPECT_FALSE(session.isActive());
    EXPECT_FALSE(session.target());

    ASSERT_TRUE(session.begin(QStringLiteral("firefox"), 10));
    const QUuid firstId = *session.id();
    session.end();
    EXPECT_FALSE(session.isActive());
    EXPECT_FALSE(session.id());
    EXPECT_FALSE(session.targetApplicationBundleIdentifier());
    EXPECT_FALSE(session.targetProcessIdentifier());

    ASSERT_TRUE(session.begin(QStringLiteral("firefox"), 10));
    EXPECT_NE(*session.id(), firstId);
}
