#include "Services/Knowledge/KnowledgeLearningPrompt.h"
#include "Services/Knowledge/KnowledgeLearningRequest.h"
#include "Services/Knowledge/KnowledgeLearningTestValues.h"
#include "Utilities/TextMetrics.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace KnowledgeLearningTestValues;

const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

KnowledgeEntry note(int n, KnowledgeKind kind, const QString& subject, const QString& text)
{
    return KnowledgeEntry::make(uuid(n), kind, subject, text, {}, now.addDays(-30), std::nullopt, std::nullopt, 1, {});
}

KnowledgeTension tension(const QString& says, KnowledgeSource source)
{
    KnowledgeTension result;
    result.says = says;
    result.source = source;
    result.date = now;
    result.lastSeen = now;
    return result;
}

WrittenMessage message(const QString& app, const QString& written, const QString& context, qint64 minutesAgo,
                       const std::optional<QUuid>& field)
{
    WrittenMessage result;
    result.date = now.addSecs(-60 * minutesAgo);
    result.appName = app;
    result.surface = InterfaceSurface::chat;
    result.written = written;
    result.context = context;
    result.field = field;
    return result;
}
}

TEST(KnowledgeLearningRequest, EncodesTheGoldenRequest)
{
    KnowledgeEntry anna = note(1, KnowledgeKind::person, QStringLiteral("Anna"),
                               QStringLiteral("Anna leads design; the writer greets her with “Hei Anna”."));
    anna.aliases = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4"),
                    QStringLiteral("A5"), QStringLiteral("A6"), QStringLiteral("A7")};
    anna.confirmations = 2;
    anna.tensions = {tension(QStringLiteral("Typed one"), KnowledgeSource::typed),
                     tension(QStringLiteral("Spoken one"), KnowledgeSource::dictated),
                     tension(QStringLiteral("Typed two"), KnowledgeSource::typed)};
    KnowledgeEntry signOff =
        note(2, KnowledgeKind::phrase, QStringLiteral("Anna"), QStringLiteral("Signs off with “Hilsen” to Anna."));
    signOff.scope = KnowledgeScope {KnowledgeScope::Kind::person, QStringLiteral("Anna"), std::nullopt};
    KnowledgeEntry rollout = note(3, KnowledgeKind::topic, QStringLiteral("Rollouts"),
                                  QStringLiteral("Prefers phased rollouts over a single launch."));
    rollout.misled = 2;

    const QUuid chatField = uuid(100);
    WrittenMessage question = message(QStringLiteral("Chat"), QStringLiteral("Can we ship Thursday? Grüße"),
                                      QStringLiteral("Anna: status?"), 20, chatField);
    question.windowTitle = QStringLiteral("https://chat.example/room/42");
    question.recipients.to = {QStringLiteral("Anna"), QStringLiteral("KARI-NORDMANN"), QStringLiteral("Ola Nordmann")};
    question.suggestions = {outcome(QStringLiteral("Can we ship Friday?"), QStringLiteral("Can we ship Friday?"),
                                    QStringLiteral("Can we ship Thursday?"), {uuid(1), uuid(9)})};
    WrittenMessage followUp =
        message(QStringLiteral("Chat"), QStringLiteral("  "),
                QStringLiteral("Anna: status?\nme: Can we ship Thursday? Grüße\nAnna: yes"), 15, chatField);
    followUp.windowTitle = question.windowTitle;
    followUp.recipients = question.recipients;
    WrittenMessage mail =
        message(QStringLiteral("Mail"), QStringLiteral("Hei Anna, takk!"), QString(), 5, std::nullopt);
    mail.surface = InterfaceSurface::document;
    mail.site = QStringLiteral("mail.example");
    mail.recipients.copied = {QStringLiteral("Per Ås")};
    mail.suggestions = {outcome(QStringLiteral("Hi Anna"), QString(), std::nullopt, {uuid(2)})};
    WrittenMessage dictation =
        message(QStringLiteral("Notes"), QStringLiteral("Plan the launch."), QString(), 1, std::nullopt);
    dictation.source = KnowledgeSource::dictated;

    const auto prepared = KnowledgeLearning::input({question, followUp, mail, dictation}, {anna, signOff, rollout},
                                                   QStringLiteral("Kari Nordmann"), 48'000, 4'000, false, now);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->json.toUtf8(), knowledgeFixture("learning-request.json")) << prepared->json.toStdString();
    EXPECT_EQ(prepared->included, 4);
    EXPECT_EQ(prepared->notes, (QHash<QString, QUuid> {{"n1", uuid(1)}, {"n2", uuid(2)}, {"n3", uuid(3)}}));
    EXPECT_EQ(prepared->messages, (QHash<QString, std::vector<qsizetype>> {{"m1", {0, 1}}, {"m2", {2}}, {"m3", {3}}}));
}

namespace {

// A note whose cost is exactly `cost`: its subject and text plus the fixed allowance of 96.
KnowledgeEntry noteCosting(int n, qsizetype cost)
{
    return note(n, KnowledgeKind::topic, QStringLiteral("S"), QString(cost - 97, u't'));
}

WrittenMessage dictated(const QString& written)
{
    WrittenMessage result = message(QStringLiteral("Notes"), written, QString(), 0, std::nullopt);
    result.source = KnowledgeSource::dictated;
    return result;
}

Json::json decoded(const KnowledgeLearning::Prepared& prepared)
{
    return *Json::parse(prepared.json.toUtf8());
}

}

TEST(KnowledgeLearningRequest, NotesTakeAThirdOfTheBudgetUntilTheFirstThatDoesNotFit)
{
    struct Case {
        const char* what;
        std::optional<QString> writer;
        std::vector<qsizetype> costs;
        qsizetype budget;
        QStringList sent;
    };
    const std::vector<Case> cases = {
        {"a writer of four starts at 68", QStringLiteral("Kari"), {300}, 368 * 3, {"n1"}},
        {"one over the share", QStringLiteral("Kari"), {300}, 368 * 3 - 1, {}},
        {"the share rounds down", QStringLiteral("Kari"), {300}, 368 * 3 + 2, {"n1"}},
        {"without a writer from 64", std::nullopt, {304}, 368 * 3, {"n1"}},
        {"a writer counts in characters", QStringLiteral("Åsa🇳🇴"), {300}, 368 * 3, {"n1"}},
        {"the walk stops at the first that does not fit", QStringLiteral("Kari"), {300, 900, 100}, 1068 * 3, {"n1"}},
    };
    for (const Case& c : cases) {
        std::vector<KnowledgeEntry> notes;
        for (qsizetype cost : c.costs) {
            notes.push_back(noteCosting(static_cast<int>(notes.size()) + 1, cost));
        }
        const auto prepared =
            KnowledgeLearning::input({dictated(QString())}, notes, c.writer, c.budget, 100, false, now);
        ASSERT_TRUE(prepared) << c.what;
        QStringList sent;
        const Json::json request = decoded(*prepared);
        for (const auto& object : request["notes"]) {
            sent.append(QString::fromStdString(object["id"].get<std::string>()));
        }
        EXPECT_EQ(sent, c.sent) << c.what;
        EXPECT_EQ(prepared->notes.keys().size(), c.sent.size()) << c.what;
    }
}

TEST(KnowledgeLearningRequest, AliasesAndWaitingTextsCountAsSent)
{
    KnowledgeEntry withAliases = noteCosting(1, 305 - 5 * 5); // five two-character aliases cost 25
    withAliases.aliases = {"a1", "a2", "a3", "a4", "a5", "a6", "a7"};
    KnowledgeEntry withWaiting = noteCosting(1, 305 - 3 * 5); // three two-character texts cost 15
    withWaiting.tensions = {tension("t1", KnowledgeSource::typed), tension("t2", KnowledgeSource::typed),
                            tension("t3", KnowledgeSource::typed), tension("t4", KnowledgeSource::dictated),
                            tension("t5", KnowledgeSource::dictated)};
    for (const KnowledgeEntry& entry : {withAliases, withWaiting}) {
        // 68 + 305 fits a share of 373 and not one of 372.
        EXPECT_EQ(KnowledgeLearning::input({dictated("x")}, {entry}, "Kari", 373 * 3, 100, false, now)->notes.size(),
                  1);
        EXPECT_EQ(KnowledgeLearning::input({dictated("x")}, {entry}, "Kari", 372 * 3, 100, false, now)->notes.size(),
                  0);
    }
    const auto typedOnly =
        decoded(*KnowledgeLearning::input({dictated("x")}, {withWaiting}, {}, 48'000, 100, false, now));
    EXPECT_EQ(typedOnly["notes"][0]["waiting"], (Json::json {"t1", "t2", "t3"}));
    const auto all = decoded(*KnowledgeLearning::input({dictated("x")}, {withWaiting}, {}, 48'000, 100, true, now));
    EXPECT_EQ(all["notes"][0]["waiting"], (Json::json {"t3", "t4", "t5"}));
}

TEST(KnowledgeLearningRequest, NotesSayHowFarTheyAreTrusted)
{
    KnowledgeEntry plain = note(1, KnowledgeKind::habit, "Mail", "Writes short paragraphs.");
    KnowledgeEntry dropped = note(2, KnowledgeKind::habit, "Chat", "Uses no greeting.");
    dropped.signal.previous = {3.0, 3};
    dropped.signal.current = {0.0, 3};
    KnowledgeEntry supported = note(3, KnowledgeKind::project, "Apollo", "Leads the Apollo rewrite.");
    supported.confirmations = 6;
    supported.confirmed = now;
    supported.support.add(SupportPlace::make(std::nullopt, QStringLiteral("Mail"), InterfaceSurface::document),
                          KnowledgeSource::typed, now.addDays(-2));
    const auto request =
        decoded(*KnowledgeLearning::input({dictated("x")}, {plain, dropped, supported}, {}, 48'000, 100, false, now));
    EXPECT_EQ(request["notes"][0],
              (Json::json {{"id", "n1"},
                           {"kind", "habit"},
                           {"subject", "Mail"},
                           {"text", "Writes short paragraphs."},
                           {"trust", "seen once"}}));
    EXPECT_EQ(request["notes"][1]["trust"], "likely");
    EXPECT_EQ(request["notes"][1]["doubt"], "Drafts written with it fared worse since it last changed");
    EXPECT_EQ(request["notes"][2]["trust"], "established");
    EXPECT_EQ(QString::fromStdString(request["notes"][2]["support"].get<std::string>()),
              supported.support.summary(now));
}

TEST(KnowledgeLearningRequest, MessagesFitTheRestOfTheBudget)
{
    WrittenMessage full =
        message(QStringLiteral("Chat"), QStringLiteral("🇳🇴i"), QStringLiteral("ctx"), 0, std::nullopt);
    full.windowTitle = QStringLiteral("Win");
    full.site = QString(500, u's'); // neither the site nor the app is counted
    full.recipients = {{"Bo", "Kari"}, {"Cy"}};
    full.suggestions = {outcome("ab", "ab", QStringLiteral("ac"), {uuid(1)})};
    // 64 + 120 + written 2 + 4 + context 3 + window 3 + Bo 5 + Kari 7 + Cy 5 + suggestion (2 + 2 + 2 + 28 + 72).
    const qsizetype cost = 64 + 120 + 6 + 3 + 3 + 5 + 7 + 5 + 106;
    EXPECT_TRUE(KnowledgeLearning::input({full}, {}, {}, cost, 100, false, now));
    EXPECT_FALSE(KnowledgeLearning::input({full}, {}, {}, cost - 1, 100, false, now));
    EXPECT_FALSE(KnowledgeLearning::input({}, {}, {}, 48'000, 100, false, now));

    // Only the writer's own name is dropped from the recipients; "Kari" passed as "kari" still is.
    const auto request =
        decoded(*KnowledgeLearning::input({full}, {}, QStringLiteral("kari"), 48'000, 100, false, now));
    EXPECT_EQ(request["messages"][0]["to"], (Json::json {"Bo"}));

    WrittenMessage longContext = dictated("x");
    longContext.context = QString(6'000, u'a') + QString(4'000, u'b');
    EXPECT_EQ(
        decoded(*KnowledgeLearning::input({longContext}, {}, {}, 48'000, 4'000, false, now))["messages"][0]["context"],
        std::string(4'000, 'b'));

    WrittenMessage blank = dictated(" \n");
    EXPECT_EQ(decoded(*KnowledgeLearning::input({blank}, {}, {}, 48'000, 100, false, now))["messages"][0]["written"],
              Json::json::array());

    std::vector<WrittenMessage> fifteen(15, dictated("x"));
    const auto prepared = KnowledgeLearning::input(fifteen, {}, {}, 48'000, 100, false, now);
    EXPECT_EQ(prepared->included, 12);
    EXPECT_EQ(prepared->messages.value("m12"), std::vector<qsizetype> {11});

    // The second exchange does not fit: the request covers the first only.
    const auto cut = KnowledgeLearning::input({dictated("x"), dictated(QString(100, u'y'))}, {}, {}, 64 + 125 + 150,
                                              100, false, now);
    EXPECT_EQ(cut->included, 1);
    EXPECT_EQ(cut->messages.size(), 1);
}

TEST(KnowledgeLearningRequest, SystemPromptSpeaksOfTheComputer)
{
    const QString& prompt = KnowledgeLearning::systemPrompt();
    EXPECT_EQ(TextMetrics::utf8Length(prompt), prompt.toUtf8().size());
    EXPECT_TRUE(prompt.contains("finished on their computer, each"));
    EXPECT_TRUE(prompt.contains("\"from\" Tarvik's wording \"to\" their own"));
    EXPECT_TRUE(prompt.startsWith("You keep a private knowledge base about one writer,"));
    EXPECT_TRUE(prompt.endsWith("Omit \"id\" for a new note."));
    EXPECT_FALSE(prompt.contains("Mac"));
}
