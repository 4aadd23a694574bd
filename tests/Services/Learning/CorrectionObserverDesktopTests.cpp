#include "Services/Learning/CorrectionObserver.h"
#include "Support/FieldWindowFixture.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

class CorrectionObserverDesktopTest : public FieldWindowFixture {
protected:
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
};

}

TEST_F(CorrectionObserverDesktopTest, AnEditAfterAnInsertedDictationIsWhatIsLearned)
{
    const QString pasted = QStringLiteral("please send the quarterly report to the whole team");
    const QString inserted = QStringLiteral("Notes: ") + pasted;
    ASSERT_TRUE(window->command(QStringLiteral("focus area")));
    ASSERT_TRUE(focusedField(QStringLiteral("Multi field")));
    ASSERT_TRUE(window->command(QStringLiteral("text area ") + inserted));
    ASSERT_TRUE(window->command(QStringLiteral("select area %1 0").arg(inserted.size())));

    QStringList events;
    CorrectionObserver::Environment environment = CorrectionObserver::Environment::standard();
    environment.isTrusted = [] { return true; };
    environment.defaults = &defaults;
    CorrectionObserver observer(
        [&](const DictationRecord&, const QString& finalText, const LearningObservation&) {
            events.append(QStringLiteral("deliver: ") + finalText);
        },
        [&](const DictationRecord&, DictationFollowing reason) {
            events.append(QStringLiteral("report: ") + toRaw(reason));
        },
        environment);
    DictationRecord record;
    record.pasted = pasted;
    record.transcript = pasted;
    record.engineText = pasted;
    record.scope.surface = InterfaceSurface::document;
    observer.begin(record, window->processId());

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<CorrectionObserver::SessionSummary> sessions = observer.sessionSummaries();
            return sessions.size() == 1 && sessions.front().spans == 1;
        },
        10000))
        << "the inserted dictation was never found";
    ASSERT_TRUE(
        window->command(QStringLiteral("text area Notes: please send the quarterly report to the entire team")));

    bool isFinished = false;
    observer.finishBeforeTermination([&] { isFinished = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return isFinished; }, 10000));
    EXPECT_EQ(events, QStringList({QStringLiteral("deliver: please send the quarterly report to the entire team")}));
}
