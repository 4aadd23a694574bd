#include "Services/Learning/PromptHistoryStore.h"
#include "Utilities/LocaleDateText.h"
#include "Views/Components/PromptHistorySheetModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const LearningScope chatEnglishScope(InterfaceSurface::chat, QStringLiteral("en"));

PromptRevision revisionWithText(const QString& text,
                                PromptRevisionTarget target = PromptRevisionTarget::defaultInstruction())
{
    PromptRevision made;
    made.id = QUuid::createUuid();
    made.target = std::move(target);
    made.date = QDateTime::currentDateTimeUtc();
    made.text = text;
    return made;
}

QDateTime revisionTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(1'700'000'000 + seconds, Qt::UTC);
}

LLMPostProcessingConfiguration defaultInstructionOf(const QString& text)
{
    LLMPostProcessingConfiguration configuration;
    configuration.defaultPrompt = text;
    return configuration;
}

// A default instruction kept in three versions, the newest first: "Third.", "Second.", "First.".
class PromptHistorySheetModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        history.seed(defaultInstructionOf(QStringLiteral("First.")), revisionTime(0));
        history.record(defaultInstructionOf(QStringLiteral("Second.")), revisionTime(1000));
        history.record(defaultInstructionOf(QStringLiteral("Third.")), revisionTime(2000));
    }

    std::unique_ptr<PromptHistorySheetModel> open(const QString& currentText)
    {
        return std::make_unique<PromptHistorySheetModel>(
            history, QStringLiteral("Default instruction"), PromptRevisionTarget::defaultInstruction(), currentText,
            [this](const PromptRevision& chosen) { restored.push_back(chosen); });
    }

    PromptHistoryStore history {std::nullopt};
    std::vector<PromptRevision> restored;
};

}

TEST(PromptHistorySheetRules, TheCurrentVersionIsTheFirstWithExactlyTheCurrentText)
{
    const std::vector<PromptRevision> revisions {revisionWithText(QStringLiteral("Be brief.")),
                                                 revisionWithText(QStringLiteral("Other")),
                                                 revisionWithText(QStringLiteral("Be brief."))};
    EXPECT_EQ(PromptHistorySheetModel::currentID(revisions, QStringLiteral("Be brief.")), revisions.front().id);
    EXPECT_EQ(PromptHistorySheetModel::currentID(revisions, QStringLiteral(" Be brief.")), std::nullopt);
    EXPECT_EQ(PromptHistorySheetModel::currentID(revisions, QStringLiteral("Be brief.\n")), std::nullopt);
    EXPECT_EQ(PromptHistorySheetModel::currentID({}, QString()), std::nullopt);
}

TEST(PromptHistorySheetRules, AnEmptyTextSaysWhatItMeansForItsTarget)
{
    const PromptRevisionTarget learned = PromptRevisionTarget::learnedStyle(chatEnglishScope);
    const PromptRevisionTarget app = PromptRevisionTarget::appInstruction(QStringLiteral("org.gnome.texteditor"));
    EXPECT_EQ(PromptHistorySheetModel::displayText(revisionWithText(QStringLiteral(" \n Keep it short. \t"))),
              QStringLiteral("Keep it short."));
    EXPECT_EQ(PromptHistorySheetModel::displayText(revisionWithText(QStringLiteral(" \n"))),
              QStringLiteral("Empty instruction."));
    EXPECT_EQ(PromptHistorySheetModel::displayText(revisionWithText(QString(), app)),
              QStringLiteral("Empty instruction."));
    EXPECT_EQ(PromptHistorySheetModel::displayText(revisionWithText(QStringLiteral("\u2028"), learned)),
              QStringLiteral("No learned habits."));
}

TEST(PromptHistorySheetRules, ShowAllIsOfferedForMoreThan240CharactersOrFourLineBreaks)
{
    const QString flag = QStringLiteral("\U0001F1F3\U0001F1F4"); // one character of four UTF-16 units
    const struct {
        const char* name;
        QString text;
        bool offered;
    } cases[] = {
        {"240 characters, 3 breaks", QString(237, u'a') + QStringLiteral("\n\n\n"), false},
        {"241 characters", QString(241, u'a'), true},
        {"240 flags", flag.repeated(240), false},
        {"241 flags", flag.repeated(241), true},
        {"3 breaks", QStringLiteral("a\nb\rc\u2029d"), false},
        {"4 breaks of every kind", QStringLiteral("a\u000Bb\u000Cc\u0085d\u2028e"), true},
        {"CR LF counts once", QStringLiteral("a\r\nb\r\nc\r\nd"), false},
        {"four CR LF", QStringLiteral("a\r\nb\r\nc\r\nd\r\ne"), true},
    };
    for (const auto& [name, text, offered] : cases) {
        EXPECT_EQ(PromptHistorySheetModel::offersShowAll(text), offered) << name;
    }
}

TEST_F(PromptHistorySheetModelTest, RowsListTheTargetsVersionsNewestFirstWithTheOneInUseMarked)
{
    history.recordLearned(chatEnglishScope, QStringLiteral("Not listed."), std::nullopt, std::nullopt,
                          revisionTime(3000));
    const auto sheet = open(QStringLiteral("Second."));
    EXPECT_EQ(sheet->title(), QStringLiteral("Default instruction"));
    EXPECT_EQ(sheet->footer(), QStringLiteral("Tarvik keeps the latest 40 versions."));
    const QVariantList rows = sheet->rows();
    ASSERT_EQ(rows.size(), 3);
    QStringList texts;
    QList<bool> current;
    for (const QVariant& row : rows) {
        texts.append(row.toMap().value(QStringLiteral("text")).toString());
        current.append(row.toMap().value(QStringLiteral("isCurrent")).toBool());
    }
    EXPECT_EQ(texts, (QStringList {QStringLiteral("Third."), QStringLiteral("Second."), QStringLiteral("First.")}));
    EXPECT_EQ(current, (QList<bool> {false, true, false}));
    const QVariantMap first = rows.front().toMap();
    EXPECT_EQ(first.value(QStringLiteral("source")).toString(), QStringLiteral("Your edit"));
    EXPECT_EQ(rows.back().toMap().value(QStringLiteral("source")).toString(), QStringLiteral("Starting version"));
    EXPECT_EQ(first.value(QStringLiteral("date")).toString(),
              LocaleDateText::abbreviatedDateShortTime(revisionTime(2000)));
    EXPECT_EQ(first.value(QStringLiteral("restoreName")).toString(),
              QStringLiteral("Restore the version from ") + LocaleDateText::numericDateShortTime(revisionTime(2000)));

    QSignalSpy changed(sheet.get(), &PromptHistorySheetModel::rowsChanged);
    history.record(defaultInstructionOf(QStringLiteral("Fourth.")), revisionTime(4000));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(sheet->rows().size(), 4);
}

TEST_F(PromptHistorySheetModelTest, RestoringHandsTheVersionOverAndThenAsksToClose)
{
    const auto sheet = open(QStringLiteral("Third."));
    const QString second = sheet->rows().at(1).toMap().value(QStringLiteral("revisionId")).toString();
    QStringList steps;
    QObject::connect(sheet.get(), &PromptHistorySheetModel::dismissRequested,
                     [&] { steps.append(QStringLiteral("dismiss, having restored %1").arg(restored.size())); });

    sheet->restore(QUuid::createUuid().toString(QUuid::WithoutBraces));
    EXPECT_TRUE(restored.empty()) << "a version no longer kept restores nothing";
    sheet->restore(second);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored.front().text, QStringLiteral("Second."));
    EXPECT_EQ(steps, QStringList {QStringLiteral("dismiss, having restored 1")});
    EXPECT_EQ(history.revisions(PromptRevisionTarget::defaultInstruction()).size(), 3u) << "the sheet changes no store";
}
