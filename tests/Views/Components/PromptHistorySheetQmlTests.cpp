#include "Services/Learning/PromptHistoryStore.h"
#include "Support/QmlSceneFixture.h"
#include "Views/Components/PromptHistorySheetModel.h"

#include <QPointer>
#include <QQmlProperty>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens the sheet as a page does: a new sheet over a new model for each opening.
const char* const sheetScene = R"(
    import QtQuick
    import Tarvik
    Rectangle {
        id: scene
        color: Theme.colors.bgApp
        function openSheet(model) {
            return sheetComponent.createObject(scene, {"history": model});
        }
        Component {
            id: sheetComponent
            PromptHistorySheet {
                onClosed: destroy()
            }
        }
    })";

LLMPostProcessingConfiguration sheetInstruction(const QString& text)
{
    LLMPostProcessingConfiguration configuration;
    configuration.defaultPrompt = text;
    return configuration;
}

QDateTime sheetRevisionTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(1'700'000'000 + seconds, Qt::UTC);
}

class PromptHistorySheetTest : public QmlSceneFixture {
protected:
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        load(sheetScene, QSize(800, 700));
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    }

    // The sheet of the default instruction, its current text `currentText`.
    QObject* open(const QString& currentText)
    {
        model = std::make_unique<PromptHistorySheetModel>(
            history, QStringLiteral("Default instruction"), PromptRevisionTarget::defaultInstruction(), currentText,
            [this](const PromptRevision& chosen) { restored.append(chosen.text); });
        QVariant made;
        QMetaObject::invokeMethod(root.get(), "openSheet", Q_RETURN_ARG(QVariant, made),
                                  Q_ARG(QVariant, QVariant::fromValue<QObject*>(model.get())));
        sheet = made.value<QObject*>();
        EXPECT_TRUE(sheet);
        EXPECT_TRUE(QTest::qWaitFor([&] { return isOpen(); }, 5000));
        return sheet;
    }

    bool isOpen() const { return sheet && sheet->property("opened").toBool(); }
    QQuickItem* revisionRow(int index) const
    {
        const QVariantList rows = model->rows();
        return itemNamed(window.contentItem(),
                         QStringLiteral("revision-")
                             + rows.at(index).toMap().value(QStringLiteral("revisionId")).toString());
    }
    QQuickItem* inRow(QQuickItem* row, const char* name) const
    {
        return row->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    QQuickItem* sheetItem(const char* name) const { return itemNamed(window.contentItem(), QString::fromLatin1(name)); }

    PromptHistoryStore history {std::nullopt};
    std::unique_ptr<PromptHistorySheetModel> model;
    QPointer<QObject> sheet;
    QStringList restored;
};

}

TEST_F(PromptHistorySheetTest, EscapeAndDoneCloseWithoutRestoring)
{
    history.seed(sheetInstruction(QStringLiteral("First.")), sheetRevisionTime(0));
    open(QStringLiteral("First."));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isOpen(); }, 5000));

    open(QStringLiteral("First."));
    click(sheetItem("historyDone"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isOpen(); }, 5000));
    EXPECT_TRUE(restored.isEmpty());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(PromptHistorySheetTest, OnlyOtherVersionsOfferRestoreWhichHandsThemOverAndCloses)
{
    history.seed(sheetInstruction(QStringLiteral("First.")), sheetRevisionTime(0));
    history.record(sheetInstruction(QStringLiteral("Second.")), sheetRevisionTime(1000));
    open(QStringLiteral("Second."));
    QQuickItem* current = revisionRow(0);
    QQuickItem* older = revisionRow(1);
    ASSERT_TRUE(current && older);
    EXPECT_TRUE(inRow(current, "inUse")->isVisible());
    EXPECT_FALSE(inRow(current, "restore")->isVisible());
    EXPECT_FALSE(inRow(older, "inUse")->isVisible());
    QQuickItem* restore = inRow(older, "restore");
    EXPECT_EQ(accessibleName(restore),
              model->rows().at(1).toMap().value(QStringLiteral("restoreName")).toString());
    EXPECT_TRUE(accessibleName(restore).startsWith(QStringLiteral("Restore the version from ")));

    click(restore);
    EXPECT_EQ(restored, QStringList {QStringLiteral("First.")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isOpen(); }, 5000));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(PromptHistorySheetTest, ALongVersionOpensWithShowAllAndStartsCollapsedAtEachOpening)
{
    const QString longText = QStringLiteral("A rule of its own line.\n").repeated(12).trimmed();
    history.seed(sheetInstruction(longText), sheetRevisionTime(0));
    history.record(sheetInstruction(QStringLiteral("Short.")), sheetRevisionTime(1000));
    open(QStringLiteral("Short."));
    QQuickItem* shortRow = revisionRow(0);
    QQuickItem* longRow = revisionRow(1);
    EXPECT_FALSE(inRow(shortRow, "showAll")->isVisible());
    QQuickItem* showAll = inRow(longRow, "showAll");
    ASSERT_TRUE(showAll->isVisible());
    QQuickItem* text = inRow(longRow, "revisionText");
    const qreal collapsed = text->height();
    EXPECT_LT(collapsed, text->implicitHeight());
    EXPECT_EQ(QQmlProperty::read(text, QStringLiteral("textFormat")).toInt(), 0) << "plain text";

    click(showAll);
    EXPECT_EQ(showAll->property("text").toString(), QStringLiteral("Show less"));
    EXPECT_EQ(text->height(), text->implicitHeight());
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isOpen(); }, 5000));

    open(QStringLiteral("Short."));
    showAll = inRow(revisionRow(1), "showAll");
    EXPECT_EQ(showAll->property("text").toString(), QStringLiteral("Show all"));
    EXPECT_EQ(inRow(revisionRow(1), "revisionText")->height(), collapsed);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(PromptHistorySheetTest, WithoutVersionsTheSheetSaysSoAndKeepsDone)
{
    open(QString());
    EXPECT_TRUE(sheetItem("noRevisions")->isVisible());
    EXPECT_FALSE(sheetItem("revisions")->isVisible());
    EXPECT_TRUE(sheetItem("historyDone")->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}
