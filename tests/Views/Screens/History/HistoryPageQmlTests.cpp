#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Views/Screens/History/HistoryPageFixture.h"

#include <QQuickTextDocument>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

const QString historyPage = QStringLiteral("Views/Screens/History/HistoryPage.qml");

class HistoryPageQmlTest : public QmlSceneFixture {
protected:
    void open()
    {
        viewModel = services.makeViewModel();
        loadPage(historyPage, viewModel.get());
    }

    QQuickItem* list() const { return item(QStringLiteral("history-list")); }
    QQuickItem* card(const QUuid& id) const
    {
        return item(QStringLiteral("history-card-") + id.toString(QUuid::WithoutBraces));
    }
    QQuickItem* row(const QUuid& id) const
    {
        QQuickItem* found = card(id);
        return found ? itemNamed(found, QStringLiteral("history-card-row")) : nullptr;
    }
    QString text(const QString& name) const
    {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }
    QString versionText() const
    {
        QQuickItem* edit = item(QStringLiteral("history-version-text"));
        auto* document = edit ? edit->property("textDocument").value<QQuickTextDocument*>() : nullptr;
        return document ? document->textDocument()->toPlainText() : QStringLiteral("<none>");
    }
    void scrollToEnd(bool end)
    {
        QMetaObject::invokeMethod(list(), end ? "positionViewAtEnd" : "positionViewAtBeginning");
        QTest::qWait(50);
    }

    QUuid add(const QString& transcript, std::optional<HistoryStages> stages = std::nullopt,
              std::optional<QUrl> audio = std::nullopt)
    {
        return services.add(transcript, std::move(stages), std::move(audio));
    }

    HistoryPageServices services;
    std::unique_ptr<HistoryViewModel> viewModel;
};

}

TEST_F(HistoryPageQmlTest, AnEmptyHistoryShowsTheRetentionAndTheEmptyStateOnly)
{
    open();
    EXPECT_TRUE(item(QStringLiteral("history-empty"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("history-count"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("history-export"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("history-clear"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("history-retention"))->isVisible());
    EXPECT_EQ(accessibleName(item(QStringLiteral("history-change-retention"))),
              QStringLiteral("Change how long History keeps dictations"));

    add(QStringLiteral("Now there is one."));
    EXPECT_FALSE(item(QStringLiteral("history-empty"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("history-count")), QStringLiteral("1 dictation"));
    EXPECT_TRUE(item(QStringLiteral("history-clear"))->isVisible());
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(HistoryPageQmlTest, ThePickedVersionSurvivesItsCardScrollingAwayAndBack)
{
    const QUuid first = add(QStringLiteral("Hello there."),
                            HistoryPageServices::stages(QStringLiteral("hello their"), QStringLiteral("Hello there."),
                                                        QStringLiteral("Hi there.")));
    for (int index = 0; index < 30; ++index) {
        add(QStringLiteral("Filler dictation number %1.").arg(index));
    }
    open();
    scrollToEnd(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(first) != nullptr; }, 5000));
    click(row(first));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("history-version-heard")) != nullptr; }, 5000));
    scrollToEnd(true);
    EXPECT_EQ(text(QStringLiteral("history-copy")), QStringLiteral("Copy Final"));
    click(item(QStringLiteral("history-version-heard")));
    EXPECT_EQ(text(QStringLiteral("history-copy")), QStringLiteral("Copy Heard"));
    EXPECT_EQ(versionText(), QStringLiteral("hello their"));

    scrollToEnd(false);
    EXPECT_EQ(card(first), nullptr) << "the card's delegate left the view";
    scrollToEnd(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("history-copy")) != nullptr; }, 5000));
    EXPECT_EQ(text(QStringLiteral("history-copy")), QStringLiteral("Copy Heard"));
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(HistoryPageQmlTest, ATranscriptThatLooksLikeMarkupIsShownLiterallyAndLoadsNothing)
{
    LoopbackHTTPServer server;
    const QString transcript = QStringLiteral("Look <img src=\"%1/picture.png\"> <b>here</b>").arg(server.baseURL());
    const QUuid id =
        add(transcript, HistoryPageServices::stages(transcript, transcript, transcript + QStringLiteral(" now")));
    open();
    click(row(id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("history-version-text")) != nullptr; }, 5000));
    EXPECT_EQ(versionText(), transcript + QStringLiteral(" now"));
    EXPECT_EQ(text(QStringLiteral("history-summary")), QStringLiteral("1 word added, 0 words removed"));
    QTest::qWait(300);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(text(QStringLiteral("history-card-preview")), transcript + QStringLiteral(" now"));
    EXPECT_EQ(warnings(), QStringList());
}

// The open card asks again whether its recording is there: one removed meanwhile gives the
// missing-recording notice in place of Play and the waveform.
TEST_F(HistoryPageQmlTest, ARecordingRemovedWhileTheCardIsOpenShowsAsMissing)
{
    const QUrl recording = services.recording(QStringLiteral("r.wav"));
    const QUuid id = add(QStringLiteral("Has a recording."), std::nullopt, recording);
    open();
    click(row(id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("history-play")) != nullptr; }, 5000));
    ASSERT_TRUE(item(QStringLiteral("history-play"))->isVisible());

    ASSERT_TRUE(QFile::remove(recording.toLocalFile()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("history-audio-missing"))->isVisible(); }, 5000));
    EXPECT_FALSE(item(QStringLiteral("history-play"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("history-show-in-folder"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("history-waveform"))->isVisible());
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(HistoryPageQmlTest, DeletingAsksFirstAndTheAnswerIsCarriedOut)
{
    const QUuid kept = add(QStringLiteral("Keep this one."));
    const QUuid doomed =
        add(QStringLiteral("Remove this one."), std::nullopt, services.recording(QStringLiteral("g.wav")));
    open();
    click(row(doomed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("history-delete")) != nullptr; }, 5000));
    EXPECT_TRUE(item(QStringLiteral("history-play"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("history-audio-missing"))->isVisible());
    click(item(QStringLiteral("history-delete")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return anywhere(QStringLiteral("alertCancel")); }, 5000));
    click(anywhere(QStringLiteral("alertCancel")));
    EXPECT_FALSE(viewModel->asksToDelete());
    EXPECT_EQ(services.history.items().size(), 2u);

    click(item(QStringLiteral("history-delete")));
    ASSERT_TRUE(waitForAlert());
    click(anywhere(QStringLiteral("alertAction")));
    ASSERT_EQ(services.history.items().size(), 1u);
    EXPECT_EQ(services.history.items().front().id, kept);
    EXPECT_FALSE(services.player->currentAudioURL());
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(HistoryPageQmlTest, AFocusRequestWhileShownExpandsTheDictationAndScrollsItsCardToTheTop)
{
    for (int index = 0; index < 10; ++index) {
        add(QStringLiteral("Older dictation number %1.").arg(index));
    }
    const QUuid target = add(QStringLiteral("The one asked for."));
    for (int index = 0; index < 20; ++index) {
        add(QStringLiteral("Newer dictation number %1.").arg(index));
    }
    open();
    services.navigator.showHistory(target);
    EXPECT_FALSE(services.navigator.historyFocus());
    EXPECT_EQ(viewModel->expandedItemId(), target);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* shown = card(target);
            return shown && std::abs(shown->mapToItem(list(), QPointF(0, 0)).y()) < 1;
        },
        5000))
        << "the card is scrolled to the top";
    EXPECT_EQ(warnings(), QStringList());
}
