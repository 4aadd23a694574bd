#include "Services/Knowledge/KnowledgeCheck.h"
#include "Services/Knowledge/KnowledgeEvidence.h"
#include "Services/Knowledge/KnowledgeOrigin.h"
#include "Services/Knowledge/KnowledgeRevision.h"
#include "Services/Knowledge/KnowledgeScope.h"
#include "Services/Knowledge/KnowledgeSupport.h"
#include "Services/Knowledge/KnowledgeTension.h"
#include "Support/UuidTextForms.h"

#include <gtest/gtest.h>

namespace {

const QUuid someID("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}");

QDateTime since2001(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(978307200000 + static_cast<qint64>(seconds * 1000), Qt::UTC);
}

Json::json parsed(const char* text)
{
    return *Json::parse(QByteArray(text));
}

// Nothing when the record fails to read.
template <typename T>
std::optional<T> read(const char* text)
{
    try {
        return parsed(text).get<T>();
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
}

template <typename T>
std::vector<T> readList(const char* text)
{
    return Json::lossyElements<T>(parsed(text));
}

template <typename T>
QString written(const T& value)
{
    return QString::fromUtf8(Json::dump(Json::json(value)));
}

// The value written and read back is the same value.
template <typename T>
void expectRoundTrip(const T& value, const char* what)
{
    EXPECT_EQ(Json::parse(Json::dump(Json::json(value)))->template get<T>(), value) << what;
}

}

TEST(KnowledgeRecordsJson, EvidenceDropsOnlyWhatItCannotRead)
{
    const auto evidence = readList<KnowledgeEvidence>(R"([
        {"date": 100.5, "source": "dictated", "app": "Mail", "surface": "chat", "person": "Anna",
         "historyID": "6ba7b810-9dad-11d1-80b4-00c04fd430c8", "cause": "suggestionChanged", "extra": 1},
        {"date": 101, "app": "Mail"},
        {"date": 102, "source": "spoken"},
        {"date": true, "source": "typed"},
        {"date": 103, "source": "typed", "cause": "guess", "historyID": "{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}",
         "surface": "tablet", "app": null, "person": 7}
    ])");
    ASSERT_EQ(evidence.size(), 2u) << "no source, an unknown source and a date that is no number drop their item";

    EXPECT_EQ(evidence[0],
              (KnowledgeEvidence {since2001(100.5), KnowledgeSource::dictated, "Mail", InterfaceSurface::chat, someID,
                                  "Anna", EvidenceCause::suggestionChanged}));
    EXPECT_EQ(
        written(evidence[0]),
        R"({"app":"Mail","cause":"suggestionChanged","date":100.5,"historyID":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","person":"Anna","source":"dictated","surface":"chat"})");

    EXPECT_EQ(evidence[1],
              (KnowledgeEvidence {since2001(103), KnowledgeSource::typed, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt}));
    EXPECT_EQ(written(evidence[1]), R"({"date":103.0,"source":"typed"})");
    expectRoundTrip(evidence[0], "full evidence");
}

TEST(KnowledgeRecordsJson, IdentifiersReadInEitherCaseAndNothingElse)
{
    for (const UuidTextForm& form : uuidTextForms) {
        const std::string tension =
            std::string(R"({"id":")") + form.text + R"(","says":"Prefers calls","context":"a:mail|chat","date":5})";
        EXPECT_EQ(read<KnowledgeTension>(tension.c_str()).has_value(), form.readable) << form.what;

        const std::string evidence = std::string(R"({"date":5,"source":"typed","historyID":")") + form.text + "\"}";
        const auto item = read<KnowledgeEvidence>(evidence.c_str());
        ASSERT_TRUE(item.has_value()) << form.what;
        EXPECT_EQ(item->historyID.has_value(), form.readable) << form.what;
    }
}

TEST(KnowledgeRecordsJson, RevisionsKeepTheFiveNewest)
{
    const auto earlier = readList<KnowledgeRevision>(R"([
        {"subject": "Anna", "text": "Writes short notes", "written": 10, "replaced": 20},
        {"subject": "Anna", "text": "Writes long notes", "written": 20, "replaced": 30, "reason": "rewritten",
         "context": "after a message"},
        {"subject": "Anna", "written": 30, "replaced": 40},
        {"subject": "Anna", "text": "Formal", "written": 30, "replaced": "later"}
    ])");
    ASSERT_EQ(earlier.size(), 2u) << "a missing text or an unreadable date drops the version";
    EXPECT_EQ(earlier[0].reason, std::nullopt);
    EXPECT_EQ(earlier[0].context, std::nullopt);
    EXPECT_EQ(written(earlier[0]), R"({"replaced":20.0,"subject":"Anna","text":"Writes short notes","written":10.0})");
    EXPECT_EQ(earlier[1].reason, std::nullopt) << "an unknown reason is no reason";
    EXPECT_EQ(earlier[1].context, "after a message");

    const KnowledgeRevision full {
        "Anna", "Prefers calls", since2001(1), since2001(2), KnowledgeChangeReason::reverted, "Changed back"};
    EXPECT_EQ(
        written(full),
        R"({"context":"Changed back","reason":"reverted","replaced":2.0,"subject":"Anna","text":"Prefers calls","written":1.0})");
    expectRoundTrip(full, "a revision with reason and context");

    std::vector<KnowledgeRevision> kept;
    for (int version = 1; version <= 6; ++version) {
        KnowledgeRevision::keep({"Anna", QString::number(version), since2001(version), since2001(version + 1),
                                 KnowledgeChangeReason::learned, std::nullopt},
                                kept);
    }
    QStringList texts;
    for (const KnowledgeRevision& revision : kept) {
        texts.append(revision.text);
    }
    EXPECT_EQ(texts, (QStringList {"2", "3", "4", "5", "6"}));
}

TEST(KnowledgeRecordsJson, ACheckNeedsEveryField)
{
    const auto check =
        read<KnowledgeCheck>(R"({"date": 50, "samples": 6, "with": 12.5, "without": 14, "better": 3, "worse": 1})");
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(*check, (KnowledgeCheck {since2001(50), 6, 12.5, 14, 3, 1}));
    EXPECT_EQ(written(*check), R"({"better":3,"date":50.0,"samples":6,"with":12.5,"without":14.0,"worse":1})");

    EXPECT_EQ(read<KnowledgeCheck>(R"({"date": 50, "samples": 6, "with": 12.5, "without": 14, "better": 3})"),
              std::nullopt);
    EXPECT_EQ(read<KnowledgeCheck>(R"({"date": 50, "samples": "6", "with": 1, "without": 1, "better": 0, "worse": 0})"),
              std::nullopt);
    EXPECT_EQ(read<KnowledgeCheck>(R"({"date": 50, "samples": 6, "with": 1, "without": 1, "better": 0.5, "worse": 0})"),
              std::nullopt);
}

TEST(KnowledgeRecordsJson, ScopesAndOrigins)
{
    struct ScopeCase {
        const char* what;
        const char* json;
        std::optional<KnowledgeScope> scope;
    };
    const std::vector<ScopeCase> scopes = {
        {"a person scope", R"({"kind":"person","name":"Anna","context":"p:name:anna"})",
         KnowledgeScope {KnowledgeScope::Kind::person, "Anna", QString("p:name:anna")}},
        {"no context", R"({"kind":"place","name":"Mail"})",
         KnowledgeScope {KnowledgeScope::Kind::place, "Mail", std::nullopt}},
        {"a name taken as stored", R"({"kind":"place","name":"Mail: work"})",
         KnowledgeScope {KnowledgeScope::Kind::place, "Mail: work", std::nullopt}},
        {"a context that is not text", R"({"kind":"place","name":"Mail","context":5})", std::nullopt},
        {"an unknown kind", R"({"kind":"group","name":"Mail"})", std::nullopt},
        {"no name", R"({"kind":"place"})", std::nullopt},
    };
    for (const ScopeCase& c : scopes) {
        const auto scope = read<KnowledgeScope>(c.json);
        EXPECT_EQ(scope, c.scope) << c.what;
        if (scope) {
            EXPECT_EQ(written(*scope), QString::fromUtf8(Json::dump(parsed(c.json)))) << c.what;
        }
    }

    const auto origin =
        read<KnowledgeOrigin>(R"({"reason":"merged","context":"Merged two notes about Anna","date":9})");
    ASSERT_TRUE(origin.has_value());
    EXPECT_EQ(*origin, (KnowledgeOrigin {KnowledgeChangeReason::merged, "Merged two notes about Anna", since2001(9)}));
    EXPECT_EQ(written(*origin), R"({"context":"Merged two notes about Anna","date":9.0,"reason":"merged"})");
    EXPECT_EQ(read<KnowledgeOrigin>(R"({"reason":"rewritten","context":"x","date":9})"), std::nullopt);
    EXPECT_EQ(read<KnowledgeOrigin>(R"({"reason":"merged","context":"x"})"), std::nullopt);
}

TEST(KnowledgeRecordsJson, TensionsReadWithTheirFallbacks)
{
    const char* const base =
        R"("id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","says":"Prefers calls","context":"a:mail|chat","date":100)";
    const auto tension = [&](const char* more) {
        return read<KnowledgeTension>((std::string("{") + base + more + "}").c_str());
    };

    const auto plain = tension(R"(,"count":0)");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->count, 1) << "a count below 1 reads 1";
    EXPECT_EQ(plain->lastSeen, since2001(100)) << "no lastSeen reads the date";
    EXPECT_EQ(plain->source, KnowledgeSource::typed) << "no source reads typed";
    EXPECT_EQ(
        written(*plain),
        R"({"context":"a:mail|chat","count":1,"date":100.0,"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","lastSeen":100.0,"says":"Prefers calls","source":"typed"})");

    struct Case {
        const char* what;
        const char* more;
        qint64 count;
        QDateTime lastSeen;
        KnowledgeSource source;
    };
    const std::vector<Case> cases = {
        {"lastSeen before the date", R"(,"lastSeen":50,"count":3)", 3, since2001(100), KnowledgeSource::typed},
        {"lastSeen after the date", R"(,"lastSeen":150,"count":-2)", 1, since2001(150), KnowledgeSource::typed},
        {"unreadable count and lastSeen", R"(,"lastSeen":"soon","count":"many")", 1, since2001(100),
         KnowledgeSource::typed},
        {"an unknown source", R"(,"source":"spoken")", 1, since2001(100), KnowledgeSource::typed},
        {"dictated", R"(,"source":"dictated")", 1, since2001(100), KnowledgeSource::dictated},
    };
    for (const Case& c : cases) {
        const auto loaded = tension(c.more);
        ASSERT_TRUE(loaded.has_value()) << c.what;
        EXPECT_EQ(loaded->count, c.count) << c.what;
        EXPECT_EQ(loaded->lastSeen, c.lastSeen) << c.what;
        EXPECT_EQ(loaded->source, c.source) << c.what;
    }

    const auto badOptionals =
        tension(R"(,"surface":"tablet","cause":"guess","historyID":"none","person":false,"app":["Mail"])");
    ASSERT_TRUE(badOptionals.has_value());
    EXPECT_EQ(badOptionals->surface, std::nullopt);
    EXPECT_EQ(badOptionals->cause, std::nullopt);
    EXPECT_EQ(badOptionals->historyID, std::nullopt);
    EXPECT_EQ(badOptionals->person, std::nullopt);
    EXPECT_EQ(badOptionals->app, std::nullopt);

    EXPECT_EQ(read<KnowledgeTension>(R"({"id":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","context":"x","date":1})"),
              std::nullopt)
        << "no text";

    const KnowledgeTension full {someID,
                                 "Prefers calls: mornings",
                                 "p:name:anna",
                                 "Anna",
                                 "Mail",
                                 InterfaceSurface::document,
                                 since2001(10),
                                 KnowledgeSource::dictated,
                                 EvidenceCause::dictation,
                                 someID,
                                 4,
                                 since2001(20)};
    expectRoundTrip(full, "a tension with every field");
    EXPECT_EQ(full.place(), (SupportPlace {"p:name:anna", std::nullopt, "Anna", "Mail", InterfaceSurface::document}));
    EXPECT_EQ(full.place().phrase(), "to Anna in Mail");
}

TEST(KnowledgeRecordsJson, SupportDropsUnreadableContexts)
{
    const auto support = read<KnowledgeSupport>(R"({
        "contexts": [
            {"key": "p:name:anna", "person": "Anna", "apps": ["Mail", "Slack"], "surface": "chat", "weight": 1.75,
             "messages": 3, "dictations": 1, "people": 0, "first": 10, "last": 20.25},
            {"key": "a:mail|", "last": 20},
            {"key": "a:notes|tablet", "first": 1, "last": 2, "surface": "tablet", "apps": "Notes", "weight": "heavy",
             "messages": 1.5, "person": 3}
        ],
        "other": {"key": "other", "first": 1}
    })");
    ASSERT_TRUE(support.has_value());
    ASSERT_EQ(support->contexts.size(), 2u) << "a context without first is dropped alone";
    EXPECT_FALSE(support->other.has_value()) << "an unreadable remainder reads as none";

    const KnowledgeSupport::Context& anna = support->contexts[0];
    EXPECT_EQ(anna.person, "Anna");
    EXPECT_EQ(anna.apps, (QStringList {"Mail", "Slack"}));
    EXPECT_DOUBLE_EQ(anna.weight, 1.75);
    EXPECT_EQ(anna.last, since2001(20.25));
    EXPECT_EQ(
        written(anna),
        R"({"apps":["Mail","Slack"],"dictations":1,"first":10.0,"key":"p:name:anna","last":20.25,"messages":3,"people":0,"person":"Anna","surface":"chat","weight":1.75})");

    const KnowledgeSupport::Context& notes = support->contexts[1];
    EXPECT_EQ(notes.surface, std::nullopt);
    EXPECT_EQ(notes.person, std::nullopt);
    EXPECT_EQ(notes.apps, QStringList());
    EXPECT_EQ(notes.weight, 0);
    EXPECT_EQ(notes.messages, 0);

    EXPECT_EQ(written(KnowledgeSupport()), R"({"contexts":[]})");
    EXPECT_EQ(read<KnowledgeSupport>(R"({"contexts": 5})"), KnowledgeSupport()) << "contexts that are no list";
    EXPECT_EQ(read<KnowledgeSupport>(R"({})"), KnowledgeSupport());

    KnowledgeSupport withOther = *support;
    withOther.fold(anna);
    expectRoundTrip(withOther, "a support with a remainder");
}
