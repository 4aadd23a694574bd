#include "Models/CustomWhisperModelCatalog.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Support/QmlSceneFixture.h"
#include "Support/QuickItemSearch.h"
#include "Views/Components/SpeechModelRowFakes.h"
#include "Views/Screens/Models/SpeechModelsTabModel.h"

#include <QQuickItem>
#include <QTest>

namespace {

// The speech tab drawn over its real view model, with downloads set by hand and a manager whose
// engines load at once.
class SpeechModelsTabQmlTest : public QmlSceneFixture {
protected:
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        fakes.whisper.holdsLoads = false;
    }
    void TearDown() override
    {
        QmlSceneFixture::TearDown();
        tab.reset();
    }

    void show()
    {
        tab = std::make_unique<SpeechModelsTabModel>(fakes.tabServices());
        loadPage(QStringLiteral("Views/Screens/Models/SpeechModelsTab.qml"), tab.get(), QSize(980, 1200));
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    }

    SpeechModelRowFakes fakes {defaults};
    std::unique_ptr<SpeechModelsTabModel> tab;
};

}

// A name is shown as typed: markup in it is neither drawn nor fetched.
TEST_F(SpeechModelsTabQmlTest, AUsersModelNameIsShownAsPlainText)
{
    const QString name = QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\"><b>Own</b>");
    CustomWhisperModelCatalog::add(name, QStringLiteral("me/models"), QStringLiteral("own"), 500, defaults);
    defaults.setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey), QStringLiteral("own"));
    show();
    QQuickItem* current = item(QStringLiteral("currentModelName"));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->property("text").toString(), name);
    EXPECT_EQ(current->property("textFormat").toInt(), Qt::PlainText);
    const QList<QQuickItem*> rowNames = itemsNamed(root.get(), QStringLiteral("rowName"));
    const auto shown = std::find_if(rowNames.cbegin(), rowNames.cend(),
                                    [&](QQuickItem* text) { return text->property("text").toString() == name; });
    ASSERT_NE(shown, rowNames.cend());
    EXPECT_EQ((*shown)->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(SpeechModelsTabQmlTest, TheHerosRemoveButtonAsksFirstAndCancelKeepsTheModel)
{
    show();
    const QString recommended = tab->recommendedModel().variant;
    fakes.downloads.installed.insert(recommended);
    tab->appeared();
    QQuickItem* remove = item(QStringLiteral("heroRemove"));
    ASSERT_TRUE(remove);
    ASSERT_TRUE(QTest::qWaitFor([&] { return remove->isVisible(); }, 5000));
    EXPECT_TRUE(item(QStringLiteral("heroUse"))->isVisible());
    click(remove);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(tab->removalTitle(), QStringLiteral("Remove %1?").arg(tab->recommendedModel().name));
    click(anywhere(QStringLiteral("alertCancel")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->isRemovalPending(); }, 5000));
    EXPECT_TRUE(fakes.downloads.deleted.isEmpty());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(SpeechModelsTabQmlTest, TheSheetShowsWhyTheCatalogueRefusesAndCancelStoresNothing)
{
    show();
    // Every group has the button; only the custom group's shows.
    QQuickItem* add = shown(QStringLiteral("addCustomModel"));
    ASSERT_TRUE(add);
    // It is the last group, below the window's edge: scrolled into view as a user would.
    QQuickItem* list = add;
    while (list && !list->inherits("QQuickFlickable")) {
        list = list->parentItem();
    }
    ASSERT_TRUE(list);
    list->setProperty("contentY", add->mapToItem(list->property("contentItem").value<QQuickItem*>(), QPointF()).y());
    click(add);
    ASSERT_TRUE(QTest::qWaitFor([&] { return anywhere(QStringLiteral("sheetAdd")); }, 5000))
        << warnings().join(u'\n').toStdString();
    QTest::qWait(300);
    click(anywhere(QStringLiteral("sheetAdd")));
    QQuickItem* error = anywhere(QStringLiteral("sheetError"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("Give the model a name."));
    EXPECT_TRUE(error->isVisible());

    // A size that is not a number is said at once, and Add takes no click until it reads.
    QQuickItem* size = anywhere(QStringLiteral("expectedSizeField"));
    ASSERT_TRUE(size);
    size->forceActiveFocus();
    const auto typeSize = [this](const QString& keys) {
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        for (const QChar key : keys) {
            QTest::keyClick(&window, key.toLatin1());
        }
    };
    typeSize(QStringLiteral("lots"));
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("Set an expected download size of at least 50 MB."));
    QQuickItem* addModel = anywhere(QStringLiteral("sheetAdd"));
    EXPECT_FALSE(addModel->isEnabled());
    click(addModel);
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("Set an expected download size of at least 50 MB."));
    typeSize(QStringLiteral("80"));
    EXPECT_TRUE(addModel->isEnabled());
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("Give the model a name."));

    click(anywhere(QStringLiteral("sheetCancel")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->customModelSheet(); }, 5000));
    EXPECT_TRUE(CustomWhisperModelCatalog::records(defaults).empty());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}
