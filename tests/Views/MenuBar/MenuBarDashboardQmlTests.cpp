#include "Services/HistoryService.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Views/MenuBar/MenuBarDashboardModel.h"

#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// The popover's view over its real view model and a history in the fixture's folder.
class MenuBarDashboardQmlTest : public QmlSceneFixture {
protected:
    ~MenuBarDashboardQmlTest() override { QThreadPool::globalInstance()->waitForDone(); }

    void show()
    {
        model =
            std::make_unique<MenuBarDashboardModel>(history,
                                                    MenuBarDashboardModel::Actions {
                                                        .openDashboard = [this] { ++opened; },
                                                        .quit = [this] { ++quitted; },
                                                        .copy = [this](const QString& text) { copied.append(text); },
                                                    });
        loadPage(QStringLiteral("Views/MenuBar/MenuBarDashboardView.qml"), model.get(), QSize(388, 720));
    }

    QString text(const QString& name, QQuickItem* within = nullptr) const
    {
        QQuickItem* found = within ? itemNamed(within, name) : item(name);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

    HistoryService history {defaults, folder.filePath("History")};
    std::unique_ptr<MenuBarDashboardModel> model;
    int opened = 0;
    int quitted = 0;
    QStringList copied;
};

}

TEST_F(MenuBarDashboardQmlTest, AnEmptyHistoryShowsTheReadyLineZeroFiguresAndTheEmptyCard)
{
    show();
    EXPECT_EQ(text(QStringLiteral("summaryLine")), "Ready when you are");
    QStringList values;
    for (const char* title : {"Today", "Total", "Words", "Saved"}) {
        values.append(text(QStringLiteral("value"), item(QStringLiteral("figure-%1").arg(QLatin1String(title)))));
    }
    EXPECT_EQ(values, QStringList({"0", "0", "0", "0m"}));
    EXPECT_TRUE(item(QStringLiteral("emptyList"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("row-0")));
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(MenuBarDashboardQmlTest, ARowClickCopiesTheWholeTranscriptAndTheButtonsOpenAndQuit)
{
    const QString lines =
        QStringLiteral("Dear Anna, thanks for the notes. I went through them. More tomorrow. ").repeated(4).trimmed();
    for (int index = 1; index <= 6; ++index) {
        ASSERT_TRUE(history.addItem(QStringLiteral("older dictation %1").arg(index), 1));
    }
    ASSERT_TRUE(history.addItem(lines, 4));
    show();
    EXPECT_FALSE(item(QStringLiteral("emptyList"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("row-4")));
    EXPECT_FALSE(item(QStringLiteral("row-5")));
    EXPECT_EQ(text(QStringLiteral("summaryLine")), "7 transcripts today \u2022 66 words total");

    QQuickItem* newest = item(QStringLiteral("row-0"));
    ASSERT_TRUE(newest);
    QQuickItem* transcript = itemNamed(newest, QStringLiteral("transcript"));
    EXPECT_EQ(transcript->property("lineCount").toInt(), 2);
    click(newest);
    EXPECT_EQ(copied, QStringList {lines});

    click(item(QStringLiteral("open")));
    click(item(QStringLiteral("openDashboard")));
    click(item(QStringLiteral("quit")));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(quitted, 1);
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(MenuBarDashboardQmlTest, MarkupInATranscriptIsShownLiterallyAndNothingIsFetched)
{
    LoopbackHTTPServer server;
    const QString markup = QStringLiteral("<img src=\"%1/pixel.png\"> <b>bold</b>").arg(server.baseURL());
    ASSERT_TRUE(history.addItem(markup, 2));
    show();
    QQuickItem* transcript = itemNamed(item(QStringLiteral("row-0")), QStringLiteral("transcript"));
    EXPECT_EQ(transcript->property("text").toString(), markup);
    EXPECT_EQ(transcript->property("textFormat").toInt(), Qt::PlainText);
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(warnings(), QStringList());
}
