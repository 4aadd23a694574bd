#include "Platform/X11/X11StartupNotification.h"

#include <gtest/gtest.h>

TEST(X11StartupNotification, RemoveMessageQuotesIdsThatNeedIt)
{
    struct Case {
        QString id;
        QByteArray message;
    };
    const Case cases[] = {
        {QStringLiteral("launcher-12-host-tarvik-0_TIME4711"),
         QByteArray("remove: ID=launcher-12-host-tarvik-0_TIME4711")},
        {QStringLiteral("with space"), QByteArray("remove: ID=\"with space\"")},
        {QStringLiteral("a\"b\\c"), QByteArray("remove: ID=\"a\\\"b\\\\c\"")},
        {QStringLiteral("ünï"), QByteArray("remove: ID=\xc3\xbcn\xc3\xaf")},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.id.toStdString());
        // The terminating NUL travels with the text: it tells the listener the message is whole.
        EXPECT_EQ(X11StartupNotification::removeMessage(testCase.id), testCase.message + QByteArray(1, '\0'));
    }
}
