#include "Services/Knowledge/KnowledgeLearningExchange.h"
#include "Services/Knowledge/KnowledgeLearningSuggestion.h"
#include "Services/Knowledge/KnowledgeLearningTestValues.h"

#include <gtest/gtest.h>

namespace {

using namespace KnowledgeLearningTestValues;

const QUuid chatField = QUuid::fromString(QStringLiteral("11111111-1111-1111-1111-111111111111"));
const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

WrittenMessage typed(const QString& written, const QString& context, qint64 secondsAfterStart = 0)
{
    WrittenMessage message;
    message.date = start.addSecs(secondsAfterStart);
    message.appName = QStringLiteral("Chat");
    message.surface = InterfaceSurface::chat;
    message.windowTitle = QStringLiteral("Team room");
    message.recipients.to = QStringList {QStringLiteral("Anna")};
    message.written = written;
    message.context = context;
    message.field = chatField;
    return message;
}

const QString firstText = QStringLiteral("Shall we move the launch to Thursday so the docs are ready?");
const QString threadAfterFirst =
    QStringLiteral("Anna: are we on track?\n") + firstText + QStringLiteral("\nAnna: fine by me");

std::vector<std::vector<qsizetype>> grouping(const std::vector<WrittenMessage>& messages)
{
    std::vector<std::vector<qsizetype>> result;
    for (const auto& exchange : KnowledgeLearning::exchanges(messages)) {
        result.push_back(exchange.positions);
    }
    return result;
}

}

TEST(KnowledgeLearningExchange, GroupsRunsOfOneConversation)
{
    using Grouping = std::vector<std::vector<qsizetype>>;
    const WrittenMessage opening = typed(firstText, QStringLiteral("Anna: are we on track?"));
    auto next = [&](auto change) {
        WrittenMessage message = typed(QStringLiteral("Great, thanks."), threadAfterFirst, 600);
        change(message);
        return std::vector<WrittenMessage> {opening, message};
    };
    struct Case {
        const char* what;
        std::vector<WrittenMessage> batch;
        Grouping expected;
    };
    const WrittenMessage dictated = [] {
        WrittenMessage message = typed(QStringLiteral("Spoken"), threadAfterFirst, 60);
        message.source = KnowledgeSource::dictated;
        return message;
    }();
    const std::vector<Case> cases = {
        {"ten minutes apart, quoting the first", next([](WrittenMessage&) {}), {{0, 1}}},
        {"900 seconds apart", next([](WrittenMessage& m) { m.date = start.addSecs(900); }), {{0, 1}}},
        {"901 seconds apart", next([](WrittenMessage& m) { m.date = start.addSecs(901); }), {{0}, {1}}},
        {"an earlier date", next([](WrittenMessage& m) { m.date = start.addSecs(-5000); }), {{0, 1}}},
        {"no field identity", next([](WrittenMessage& m) { m.field.reset(); }), {{0}, {1}}},
        {"another field", next([](WrittenMessage& m) { m.field = QUuid::createUuid(); }), {{0}, {1}}},
        {"app name in another case", next([](WrittenMessage& m) { m.appName = QStringLiteral("chat"); }), {{0}, {1}}},
        {"another kind of field", next([](WrittenMessage& m) { m.surface = InterfaceSurface::document; }), {{0}, {1}}},
        {"no window title", next([](WrittenMessage& m) { m.windowTitle.reset(); }), {{0}, {1}}},
        {"a site on one side", next([](WrittenMessage& m) { m.site = QStringLiteral("chat.example"); }), {{0}, {1}}},
        {"another copy", next([](WrittenMessage& m) { m.recipients.copied = {QStringLiteral("Bo")}; }), {{0}, {1}}},
        {"recipients in another order",
         next([](WrittenMessage& m) {
             m.recipients.to = {QStringLiteral("Anna"), QStringLiteral("Bo")};
         }),
         {{0}, {1}}},
        {"a context that shows neither",
         next([](WrittenMessage& m) { m.context = QStringLiteral("new thread"); }),
         {{0}, {1}}},
        {"a dictation in between stands alone",
         {opening, dictated, typed(QStringLiteral("Great"), threadAfterFirst, 120)},
         {{0}, {1}, {2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grouping(c.batch), c.expected) << c.what;
    }
}

TEST(KnowledgeLearningExchange, KeepsTextsWithinThreeThousandCharacters)
{
    const QString context = QStringLiteral("This line is long enough to count");
    auto pair = [&](qsizetype firstLength, qsizetype secondLength) {
        return std::vector<WrittenMessage> {typed(QString(firstLength, u'a'), context),
                                            typed(QString(secondLength, u'b'), context, 30)};
    };
    EXPECT_EQ(grouping(pair(1000, 2000)).size(), 1u);
    EXPECT_EQ(grouping(pair(1000, 2001)).size(), 2u);
    EXPECT_EQ(grouping(pair(5000, 1)).size(), 2u);

    const auto exchanges = KnowledgeLearning::exchanges(pair(5000, 0));
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0].written, (QStringList {QString(3000, u'a'), QString()}));

    // Characters are what a reader sees: 3,000 flags of two code points each still fit.
    const QString flag = QStringLiteral("🇳🇴");
    QString flags;
    for (int i = 0; i < 3000; ++i) {
        flags += flag;
    }
    EXPECT_EQ(KnowledgeLearning::Exchange(typed(flags, context), 0).written.first(), flags);
}

TEST(KnowledgeLearningExchange, JoinsTheLaterMessageWhole)
{
    WrittenMessage first = typed(firstText, QStringLiteral("Anna: are we on track?"));
    first.suggestions = {outcome(QStringLiteral("one"))};
    WrittenMessage second = typed(QStringLiteral("Great, thanks."), threadAfterFirst, 600);
    second.suggestions = {outcome(QStringLiteral("two")), outcome(QStringLiteral("three"))};
    KnowledgeLearning::Exchange exchange(first, 3);
    ASSERT_TRUE(exchange.absorb(second, 4));
    EXPECT_EQ(exchange.first, first);
    EXPECT_EQ(exchange.last, second);
    EXPECT_EQ(exchange.written, (QStringList {firstText, QStringLiteral("Great, thanks.")}));
    ASSERT_EQ(exchange.suggestions.size(), 3u);
    EXPECT_EQ(exchange.suggestions[2].suggested, QStringLiteral("three"));
    EXPECT_EQ(exchange.positions, (std::vector<qsizetype> {3, 4}));
}

TEST(KnowledgeLearningExchange, ContinuesByQuotedStartOrLastSubstantialLine)
{
    struct Case {
        const char* what;
        QString previousWritten;
        QString previousContext;
        QString nextContext;
        bool continues;
    };
    const QString longText = QString(60, u'x') + QStringLiteral("TAIL");
    const std::vector<Case> cases = {
        {"quotes the first 60 characters", longText, "", "> " + QString(60, u'x'), true},
        {"quotes the trimmed start", "  \n hello there", "", "hello there", true},
        {"quoting is case-sensitive", "Hello there", "", "hello there", false},
        {"blank text: only the context counts", " \n ", "Anna: the latest plan?\nok", "Anna: the latest plan? and more",
         true},
        {"a line of 12 characters counts", "", "123456789012", "…123456789012…", true},
        {"lines of 11 characters never join", "", "12345678901\nabcdefghijk", "12345678901 abcdefghijk", false},
        {"only the last substantial line is tried", "", "first long line here\nsecond long line here\nok",
         "first long line here", false},
        {"horizontal space is trimmed, other breaks split", "",
         QStringLiteral("\t a line that is long \u2028short\r\n"), "see: a line that is long", true},
        {"empty context", "", "", "anything", false},
    };
    for (const Case& c : cases) {
        const WrittenMessage previous = typed(c.previousWritten, c.previousContext);
        const WrittenMessage next = typed(QStringLiteral("next"), c.nextContext);
        EXPECT_EQ(KnowledgeLearning::Exchange::continues(previous, next), c.continues) << c.what;
    }
}

TEST(KnowledgeLearningSuggestion, DescribesWhatBecameOfIt)
{
    const QUuid sentNote = QUuid::createUuid();
    const QUuid leftOutNote = QUuid::createUuid();
    const QHash<QUuid, QString> noteIDs {{sentNote, QStringLiteral("n2")}};

    const auto turnedDown = KnowledgeLearning::suggestion(
        outcome(QStringLiteral("See you"), {}, QStringLiteral("See ya"), {leftOutNote}), noteIDs);
    EXPECT_EQ(turnedDown.ending, QStringLiteral("turned down"));
    EXPECT_FALSE(turnedDown.sent);
    EXPECT_FALSE(turnedDown.changes);
    EXPECT_FALSE(turnedDown.notes);

    const auto taken =
        KnowledgeLearning::suggestion(outcome(QString(1600, u's'), QStringLiteral("Thanks Anna, see you Monday"),
                                              QStringLiteral("Thanks Anna, see you Tuesday"), {leftOutNote, sentNote}),
                                      noteIDs);
    EXPECT_EQ(taken.ending, QStringLiteral("taken"));
    EXPECT_EQ(taken.suggested, QString(1500, u's'));
    EXPECT_EQ(taken.sent, QStringLiteral("Thanks Anna, see you Tuesday"));
    EXPECT_EQ(taken.changes,
              (std::vector<KnowledgeLearning::Input::Change> {{QStringLiteral("Monday"), QStringLiteral("Tuesday")}}));
    EXPECT_EQ(taken.notes, QStringList {QStringLiteral("n2")});

    const auto removed =
        KnowledgeLearning::suggestion(outcome(QStringLiteral("x"), QStringLiteral("x"), QStringLiteral(" ")), noteIDs);
    EXPECT_EQ(removed.ending, QStringLiteral("removed"));
    EXPECT_FALSE(removed.sent);
    SuggestionOutcome unused = outcome(QStringLiteral("x"));
    unused.unused = true;
    EXPECT_EQ(KnowledgeLearning::suggestion(unused, noteIDs).ending, QStringLiteral("not used"));
}

TEST(KnowledgeLearningSuggestion, ChangesAreTheRunsOfReplacedWords)
{
    using Changes = std::vector<KnowledgeLearning::Input::Change>;
    EXPECT_EQ(KnowledgeLearning::changes(QStringLiteral("see  you\nsoon"), QStringLiteral("see you soon")), Changes {});
    EXPECT_EQ(KnowledgeLearning::changes(QStringLiteral("see you soon"), QStringLiteral("see you very soon")),
              (Changes {{QString(), QStringLiteral("very")}}));
    EXPECT_EQ(KnowledgeLearning::changes(QStringLiteral("see you soon"), QStringLiteral("see")),
              (Changes {{QStringLiteral("you soon"), QString()}}));

    QStringList taken;
    QStringList sent;
    for (int i = 0; i < 15; ++i) {
        taken << QStringLiteral("keep%1").arg(i) << QStringLiteral("old%1").arg(i);
        sent << QStringLiteral("keep%1").arg(i) << QStringLiteral("new%1").arg(i);
    }
    const Changes fifteen = KnowledgeLearning::changes(taken.join(u' '), sent.join(u' '));
    ASSERT_EQ(fifteen.size(), 12u);
    EXPECT_EQ(fifteen[11].from, QStringLiteral("old11"));

    const QString longOld = QString(150, u'a') + u' ' + QString(149, u'b');
    const QString longNew = QString(150, u'c') + u' ' + QString(149, u'd');
    const Changes cut = KnowledgeLearning::changes("start " + longOld + " end", "start " + longNew + " end");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].from, longOld.left(200));
    EXPECT_EQ(cut[0].to, longNew.left(200));

    EXPECT_EQ(KnowledgeLearning::changes(QString(), QString()), Changes {});
}
