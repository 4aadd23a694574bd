#include "FieldObservationHarness.h"

#include "Utilities/DefaultsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString repeated(QChar character, qsizetype count)
{
    return QString(count, character);
}

// A followed chat field in which the user wrote `text`, read twice so it has settled.
void writeSettled(FieldObservationHarness& harness, const QString& text)
{
    harness.field->type(text);
    harness.tickAfter(0.6);
    harness.tickAfter(0.6);
}

}

TEST(WritingObservationFollowTest, ALongFieldIsReadAsAWindowFromBeforeTheSelection)
{
    EXPECT_EQ(WritingObservation::windowStart(10000, TextRange {2500, 0}), 500);
    EXPECT_EQ(WritingObservation::windowStart(10000, TextRange {1000, 0}), 0);
    EXPECT_EQ(WritingObservation::windowStart(10000, std::nullopt), 0);
    EXPECT_EQ(WritingObservation::windowStart(6000, TextRange {5000, 0}), 0);

    FieldObservationHarness harness;
    harness.field->content = repeated(u'a', 10000);
    harness.field->selection = TextRange {2500, 0};
    harness.tickAfter(0.6);
    EXPECT_EQ(harness.field->lastRead, (TextRange {500, 6000}));
    ASSERT_TRUE(harness.looks.back());
    EXPECT_EQ(harness.looks.back()->location, 2500);
    EXPECT_EQ(harness.looks.back()->after.size(), 2000);
}

TEST(WritingObservationFollowTest, EmptyingAFieldSendsTheMessageOnlyWhereSendingClearsIt)
{
    for (const InterfaceSurface kind : {InterfaceSurface::chat, InterfaceSurface::singleLine, InterfaceSurface::general,
                                        InterfaceSurface::document}) {
        SCOPED_TRACE(toRaw(kind).toStdString());
        FieldObservationHarness harness;
        harness.field->kind = kind;
        harness.tickAfter(0.6);
        writeSettled(harness, QStringLiteral("Thanks for the quick update today"));
        harness.field->type(QString());
        harness.tickAfter(0.6);
        if (WritingObservation::clearingSends(kind)) {
            ASSERT_EQ(harness.messages.size(), 1u);
            EXPECT_EQ(harness.messages[0].written, QStringLiteral("Thanks for the quick update today"));
            EXPECT_EQ(harness.messages[0].surface, kind);
            EXPECT_EQ(harness.messages[0].windowTitle, QStringLiteral("Conversation"));
        } else {
            EXPECT_TRUE(harness.messages.empty());
        }
        EXPECT_FALSE(harness.observation.entries().at(0)->draft.hasChanged);
    }
}

TEST(WritingObservationFollowTest, ALongDraftIsDeliveredPartWayOnceItHasRestedHalfAMinute)
{
    FieldObservationHarness harness;
    harness.field->kind = InterfaceSurface::document;
    harness.tickAfter(0.6);
    writeSettled(harness, QStringLiteral("The plan for the spring release is ready"));
    // Begun 1771.2 s ago; the last change comes now.
    harness.advance(1770);
    harness.field->type(QStringLiteral("The plan for the spring release is ready now"));
    harness.observation.tick();
    harness.tickAfter(29);
    EXPECT_TRUE(harness.messages.empty());
    harness.tickAfter(1);
    ASSERT_EQ(harness.messages.size(), 1u);
    EXPECT_EQ(harness.messages[0].written, QStringLiteral("The plan for the spring release is ready now"));
    EXPECT_FALSE(harness.observation.entries().at(0)->draft.hasChanged);
}

TEST(WritingObservationFollowTest, SurroundingsOfAnEmptyFieldAreReadLessOftenWhileTheyStayTheSame)
{
    FieldObservationHarness harness;
    harness.field->nearby = QStringLiteral("Ann: are you coming?");
    harness.field->type(QStringLiteral("Yes"));
    harness.tickAfter(0.6);
    const int atBegin = harness.field->nearbyReads;
    for (int tick = 0; tick < 40; ++tick) {
        harness.tickAfter(0.6);
    }
    EXPECT_EQ(harness.field->nearbyReads, atBegin);

    harness.field->type(QString());
    harness.tickAfter(0.6);
    EXPECT_EQ(harness.field->nearbyReads, atBegin + 1);
    std::vector<double> waits;
    double since = 0;
    for (int tick = 0; tick < 400 && waits.size() < 4; ++tick) {
        const int reads = harness.field->nearbyReads;
        harness.tickAfter(0.5);
        since += 0.5;
        if (harness.field->nearbyReads > reads) {
            waits.push_back(since);
            since = 0;
        }
    }
    EXPECT_EQ(waits, (std::vector<double> {16, 32, 64, 64}));

    harness.field->nearby = QStringLiteral("Ann: see you there");
    harness.tickAfter(64);
    EXPECT_EQ(harness.observation.entries().at(0)->nearbyWait, 8);
}

TEST(WritingObservationFollowTest, AFieldEmptiedRightAfterItsSurroundingsWereReadReadsThemAgainAtOnce)
{
    FieldObservationHarness harness;
    harness.field->kind = InterfaceSurface::document;
    harness.field->type(QStringLiteral("Dear Ann"));
    harness.tickAfter(0.6);
    const int atBegin = harness.field->nearbyReads;
    harness.field->type(QString());
    harness.tickAfter(0.6);
    EXPECT_EQ(harness.field->nearbyReads, atBegin + 1);
}

TEST(WritingObservationFollowTest, RecipientsAreReadEveryFourSecondsWhenFoundAndBackOffWhenNot)
{
    FieldObservationHarness harness;
    harness.field->type(QString());
    harness.tickAfter(0.6);
    std::vector<double> waits;
    for (int tick = 0; tick < 5; ++tick) {
        waits.push_back(harness.observation.entries().at(0)->recipientsWait);
        harness.tickAfter(waits.back());
    }
    EXPECT_EQ(waits, (std::vector<double> {4, 8, 16, 32, 32}));

    harness.field->people.to = QStringList {QStringLiteral("Ann Lee")};
    harness.tickAfter(32);
    EXPECT_EQ(harness.observation.entries().at(0)->recipientsWait, 4);
    EXPECT_EQ(harness.looks.back()->recipients.to, QStringList {QStringLiteral("Ann Lee")});
}

TEST(WritingObservationFollowTest, TheSeventhFieldHandsTheOldestUnpinnedOneOn)
{
    FieldObservationHarness harness;
    std::vector<std::shared_ptr<ObservedFieldFake>> fields;
    QSet<QUuid> ids;
    for (int index = 0; index < 6; ++index) {
        fields.push_back(std::make_shared<ObservedFieldFake>());
        harness.field = fields.back();
        harness.tickAfter(0.6);
        writeSettled(harness, QStringLiteral("Message number %1 is written").arg(index));
        ids.insert(harness.observation.entries().back()->id);
    }
    ASSERT_EQ(harness.observation.entries().size(), 6u);

    harness.observation.pin(ids);
    harness.field = std::make_shared<ObservedFieldFake>();
    harness.tickAfter(0.6);
    EXPECT_EQ(harness.observation.entries().size(), 7u);
    EXPECT_TRUE(harness.messages.empty());

    harness.observation.pin({});
    harness.field = std::make_shared<ObservedFieldFake>();
    harness.tickAfter(0.6);
    // The seventh, unchanged, is left on this tick; trimming delivered the first.
    ASSERT_FALSE(harness.messages.empty());
    EXPECT_EQ(harness.messages[0].written, QStringLiteral("Message number 0 is written"));
}

TEST(WritingObservationFollowTest, ALineSentInATerminalIsDeliveredWithItsSecretsHidden)
{
    const QString token = QStringLiteral("Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4zAb7dEf0h");
    const QString above = QStringLiteral("$ export secret=") + token + QStringLiteral("\n");
    const QString typed = QStringLiteral("please send the token ") + token + QStringLiteral(" to the team");
    FieldObservationHarness harness;
    harness.field->kind = InterfaceSurface::terminal;
    harness.field->type(above + QStringLiteral("$ "));
    harness.tickAfter(0.6);
    ASSERT_EQ(harness.looks.back()->before, QStringLiteral("$ "));
    EXPECT_TRUE(harness.looks.back()->isEmpty);

    harness.field->type(above + QStringLiteral("$ ") + typed);
    harness.tickAfter(0.6);
    EXPECT_FALSE(harness.looks.back()->isEmpty);
    EXPECT_TRUE(harness.messages.empty());

    harness.field->type(above + QStringLiteral("$ ") + typed + QStringLiteral("\nbash: please: not found\n$ "));
    harness.tickAfter(0.6);
    ASSERT_EQ(harness.messages.size(), 1u);
    const WrittenMessage& message = harness.messages[0];
    EXPECT_EQ(message.written, QStringLiteral("please send the token [hidden] to the team"));
    EXPECT_EQ(message.context, QStringLiteral("$ export secret=[hidden]"));
    EXPECT_EQ(message.surface, InterfaceSurface::terminal);

    // A suggestion taken into the next line keeps its wording only with the secret hidden.
    const QString sent = harness.field->content;
    const QString next = QStringLiteral("and the key is ") + token + QStringLiteral(" for now");
    harness.field->type(sent + next);
    harness.tickAfter(0.6);
    const QUuid suggestion = QUuid::createUuid();
    harness.observation.entries().at(0)->draft.took(token + QStringLiteral(" for now"), suggestion,
                                                    QStringLiteral("and the key is "), QString());
    harness.field->type(sent + next + QStringLiteral("\nbash: and: not found\n$ "));
    harness.tickAfter(0.6);
    ASSERT_EQ(harness.messages.size(), 2u);
    EXPECT_EQ(harness.messages[1].revised, (QHash<QUuid, QString> {{suggestion, QStringLiteral("[hidden] for now")}}));
    EXPECT_FALSE(harness.messages[1].written.contains(token));
}

TEST(WritingObservationFollowTest, AnAskedLookWithoutASelectionPutsTheCaretAtTheEndOfTheWindow)
{
    FieldObservationHarness harness;
    harness.field->content = QStringLiteral("Hello Ann");
    harness.tickAfter(0.6);
    EXPECT_TRUE(harness.looks.empty());

    harness.observation.lookNow();
    ASSERT_TRUE(harness.looks.back());
    EXPECT_EQ(harness.looks.back()->before, QStringLiteral("Hello Ann"));
    EXPECT_EQ(harness.looks.back()->location, 9);
    // No caret bounds: the window's corner stands in.
    EXPECT_EQ(harness.looks.back()->caret, QRectF(124, 148, 1, 18));
}

TEST(WritingObservationFollowTest, ThinSurroundingsAreNotFilledInFromTheScreenForAFieldWithoutAnAccessibleObject)
{
    FieldObservationHarness harness;
    harness.screen = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    harness.field->nearby = QStringLiteral("few words");
    harness.tickAfter(0.6);
    EXPECT_EQ(harness.observation.entries().at(0)->nearby, QStringLiteral("few words"));
}

TEST(WritingObservationFollowTest, AnAppShowingItsTextIsRememberedOnceAndTheStoredListKeepsTheLast400)
{
    FieldObservationHarness harness;
    harness.field->type(QStringLiteral("Hi"));
    harness.tickAfter(0.6);
    harness.tickAfter(0.6);
    EXPECT_EQ(harness.shown, QStringList {QStringLiteral("org.example.Chat")});
    EXPECT_TRUE(harness.observation.appsThatShowText().contains(QStringLiteral("org.example.Chat")));

    QTemporaryDir folder;
    DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
    for (int index = 0; index <= 400; ++index) {
        WritingObservation::rememberShownText(defaults, QStringLiteral("app.%1").arg(index));
    }
    const QStringList stored = defaults.value(WritingObservation::shownTextKey).toStringList();
    EXPECT_EQ(stored.size(), 400);
    EXPECT_EQ(stored.first(), QStringLiteral("app.1"));
    EXPECT_EQ(WritingObservation::storedShownText(&defaults).size(), 400);
}
