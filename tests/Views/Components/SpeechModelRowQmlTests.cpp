#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Views/Components/SpeechModelRowFakes.h"

#include <QPointer>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString cardVariant = QStringLiteral("openai_whisper-base.en");

// One card on the content colour, or a list of cards over rows the test owns, as a page's list
// owns them.
const char* const singleCardScene = R"(
    import QtQuick
    import Tarvik
    Rectangle {
        id: scene
        required property SpeechModelRowModel row
        color: Theme.colors.bgContent
        SpeechModelRow { objectName: "card"; x: 20; y: 20; width: 640; row: scene.row }
    })";

const char* const listScene = R"(
    import QtQuick
    import Tarvik
    ListView {
        required property var rows
        model: rows
        spacing: 12
        cacheBuffer: 0
        delegate: SpeechModelRow {
            required property var modelData
            width: ListView.view.width
            row: modelData
        }
    })";

class SpeechModelRowQmlTest : public QmlSceneFixture {
protected:
    void showCard(SpeechModelRowModel& row)
    {
        load(singleCardScene, QSize(680, 320), {{QStringLiteral("row"), QVariant::fromValue(&row)}});
    }
    void showList(int count)
    {
        QVariantList shown;
        for (int index = 0; index < count; ++index) {
            const QString variant = QStringLiteral("model-%1").arg(index);
            fakes.downloads.installed.insert(variant);
            rows[variant] = fakes.makeRow(variant, QStringLiteral("Model %1").arg(index));
            shown.append(QVariant::fromValue(rows[variant].get()));
        }
        load(listScene, QSize(680, 260), {{QStringLiteral("rows"), shown}});
    }
    QQuickItem* card(int index)
    {
        QQuickItem* found = nullptr;
        QMetaObject::invokeMethod(root.get(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found), Q_ARG(int, index));
        return found;
    }
    bool shows(const QString& name) const { return item(name) && item(name)->isVisible(); }
    QString selection() const
    {
        return defaults.stringValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey))
            .value_or(QString());
    }

    SpeechModelRowFakes fakes {defaults};
    std::map<QString, std::unique_ptr<SpeechModelRowModel>> rows;
};

}

TEST_F(SpeechModelRowQmlTest, TheCardShowsEachStateAndItsButtonsActOnTheRow)
{
    const auto row = fakes.makeRow(cardVariant);
    showCard(*row);
    EXPECT_TRUE(shows("downloadButton"));
    EXPECT_FALSE(shows("statusBadge"));
    EXPECT_FALSE(shows("removeButton"));
    click(item("downloadButton"));
    EXPECT_EQ(fakes.downloads.downloadsStarted, QStringList {cardVariant});

    fakes.downloads.setState(cardVariant, true, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("downloadSection"); }, 5000));
    EXPECT_TRUE(shows("cancelButton"));
    EXPECT_FALSE(shows("downloadButton"));
    EXPECT_EQ(item("downloadFill")->width(), 6) << "never narrower than 6, also at 0";
    fakes.downloads.setProgress(cardVariant, 0.5);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(item("downloadFill")->width(), item("downloadFill")->parentItem()->width() / 2);
    EXPECT_EQ(item("downloadPercent")->property("text").toString(), "50%");
    click(item("cancelButton"));
    EXPECT_EQ(fakes.downloads.cancelled, QStringList {cardVariant});

    fakes.downloads.installed.insert(cardVariant);
    fakes.downloads.setState(cardVariant, false, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("useButton"); }, 5000));
    EXPECT_FALSE(shows("downloadSection"));
    EXPECT_TRUE(shows("statusBadge"));
    EXPECT_TRUE(shows("removeButton"));

    click(item("useButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("loadingIndicator"); }, 5000));
    EXPECT_FALSE(shows("useButton"));
    EXPECT_TRUE(shows("loadingSpinner"));
    EXPECT_EQ(item("loadingStage")->property("text").toString(), "Loading " + cardVariant);
    EXPECT_FALSE(shows("loadingElapsed"));
    fakes.scheduler.advance(16);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shows("loadingElapsed"));
    EXPECT_EQ(item("loadingElapsed")->property("text").toString(), "16s");

    ASSERT_TRUE(fakes.loadsReach(1));
    fakes.whisper.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shows("loadingIndicator"); }, 5000));
    EXPECT_EQ(selection(), cardVariant);
    for (const char* button : {"useButton", "cancelButton", "downloadButton"}) {
        EXPECT_FALSE(shows(QString::fromLatin1(button))) << button;
    }
    EXPECT_TRUE(shows("removeButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return row->appeared(); }, 5000)) << "the card marks its row as seen";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(SpeechModelRowQmlTest, TheRemoveCircleShowsOnlyWhileThePointerIsOverTheCardAndKeepsItsSize)
{
    fakes.downloads.installed.insert(cardVariant);
    const auto row = fakes.makeRow(cardVariant);
    showCard(*row);
    QQuickItem* remove = item("removeButton");
    QQuickItem* circle = item("removeCircle");
    ASSERT_TRUE(remove && circle);
    const QSizeF size = remove->size();
    QTest::mouseMove(&window, QPoint(670, 310));
    EXPECT_EQ(circle->opacity(), 0);

    QTest::mouseMove(&window, item("rowDetails")->mapToScene({4, 4}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return circle->opacity() > 0; }, 5000));
    EXPECT_DOUBLE_EQ(circle->opacity(), 0.06);
    EXPECT_EQ(remove->size(), size);
    QTest::mouseMove(&window, QPoint(670, 310));
    ASSERT_TRUE(QTest::qWaitFor([&] { return circle->opacity() == 0; }, 5000));

    EXPECT_EQ(accessibleName(remove), "Remove Base from this computer");
    QSignalSpy removal(row.get(), &SpeechModelRowModel::removeRequested);
    click(remove);
    ASSERT_EQ(removal.count(), 1);
    EXPECT_EQ(removal.first().first().toString(), cardVariant);
}

TEST_F(SpeechModelRowQmlTest, MetricBarsFillOnceAppearedAndStackedBarsAtOnce)
{
    load(R"(
        import QtQuick
        import Tarvik
        Column {
            property bool appeared: false
            MetricBars {
                speed: 9; speedTier: "Very fast"; accuracy: 0; accuracyTier: "Rough"
                appeared: parent.appeared
            }
            MetricBarsStacked { width: 300; speed: 10; speedTier: "Blazing"; accuracy: 5; accuracyTier: "Rough" }
        })",
         QSize(400, 200));
    const auto fills = root->findChildren<QQuickItem*>(QStringLiteral("metricFill"));
    ASSERT_EQ(fills.size(), 4);
    EXPECT_EQ(fills[0]->width(), 0) << "empty until appeared";
    EXPECT_EQ(fills[2]->width(), 300) << "stacked: filled at once";
    EXPECT_EQ(fills[3]->width(), 150);

    root->setProperty("appeared", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(fills[0]->width(), 148 * 0.9); }, 5000));
    EXPECT_EQ(fills[1]->width(), 0) << "a value of 0 leaves the track empty";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(SpeechModelRowQmlTest, AnActionLabelWithoutIconHoldsTheTitleAloneInTheSameMargins)
{
    load(R"(
        import QtQuick
        import Tarvik
        Column {
            ActionButton { objectName: "plain"; title: "Add" }
            ActionButton { objectName: "withIcon"; title: "Add"; icon: "plus" }
            ActionButton { objectName: "large"; title: "Add"; large: true; style: ActionButton.Primary }
        })",
         QSize(300, 200));
    const auto titleWidth = [](QQuickItem* button) {
        return itemNamed(button, QStringLiteral("actionTitle"))->implicitWidth();
    };
    QQuickItem* plain = item("plain");
    QQuickItem* withIcon = item("withIcon");
    QQuickItem* large = item("large");
    EXPECT_FALSE(itemNamed(plain, QStringLiteral("actionIcon"))->isVisible());
    EXPECT_DOUBLE_EQ(plain->implicitWidth(), titleWidth(plain) + 32);
    EXPECT_DOUBLE_EQ(withIcon->implicitWidth(), titleWidth(withIcon) + 7 + 11 + 32);
    EXPECT_DOUBLE_EQ(large->implicitWidth(), titleWidth(large) + 44);
    EXPECT_EQ(withIcon->implicitHeight(), plain->implicitHeight());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(SpeechModelRowQmlTest, ARowScrolledAwayAndBackKeepsItsLoadingState)
{
    showList(8);
    click(itemNamed(card(0), QStringLiteral("useButton")));
    ASSERT_TRUE(rows.at("model-0")->isLoadingModel());

    QMetaObject::invokeMethod(root.get(), "positionViewAtEnd");
    ASSERT_TRUE(QTest::qWaitFor([&] { return card(0) == nullptr; }, 5000)) << "scrolled out of the list";
    QMetaObject::invokeMethod(root.get(), "positionViewAtBeginning");
    QQuickItem* again = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (again = card(0)) != nullptr; }, 5000));
    EXPECT_TRUE(itemNamed(again, QStringLiteral("loadingIndicator"))->isVisible());
    EXPECT_FALSE(itemNamed(again, QStringLiteral("useButton"))->isVisible());

    // A card made afresh for the row, as when the list itself was rebuilt, finds the load too.
    const QVariant shown = root->property("rows");
    root.reset();
    load(listScene, QSize(680, 260), {{QStringLiteral("rows"), shown}});
    EXPECT_TRUE(itemNamed(card(0), QStringLiteral("loadingIndicator"))->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(SpeechModelRowQmlTest, DestroyingTheListMidLoadStillWritesTheSelection)
{
    showList(3);
    click(itemNamed(card(1), QStringLiteral("useButton")));
    ASSERT_TRUE(rows.at("model-1")->isLoadingModel());
    ASSERT_TRUE(fakes.loadsReach(1));
    root.reset();
    rows.clear();
    fakes.whisper.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection() == QStringLiteral("model-1"); }, 5000));
}

TEST_F(SpeechModelRowQmlTest, AMarkupLoadErrorIsShownAsWrittenAndFetchesNothing)
{
    LoopbackHTTPServer server;
    const QString markup = QStringLiteral("<img src=\"%1/pixel.png\"> could not be read").arg(server.baseURL());
    fakes.downloads.installed.insert(cardVariant);
    const auto row = fakes.makeRow(cardVariant);
    showCard(*row);
    click(item("useButton"));
    ASSERT_TRUE(fakes.loadsReach(1));
    fakes.whisper.finish(std::make_exception_ptr(FakeEngineError(markup.toStdString())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows("loadError"); }, 5000));
    QQuickItem* text = itemNamed(item("loadError"), QStringLiteral("noteText"));
    EXPECT_EQ(text->property("text").toString(), markup);
    EXPECT_EQ(QQmlProperty::read(text, QStringLiteral("textFormat")).toInt(), 0) << "plain text";
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().empty()) << "the picture is never fetched";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}
