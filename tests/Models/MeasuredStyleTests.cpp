#include "Models/MeasuredStyle.h"
#include "Models/MeasuredTrait.h"
#include "Models/StyleMeasure.h"
#include "Support/StoredDates.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

const QDateTime t = storedDate(815'000'000);
const QDateTime t45 = t.addSecs(3'888'000);
const StyleContext chat = StyleContext::ofSurface(InterfaceSurface::chat);
const StyleContext document = StyleContext::ofSurface(InterfaceSurface::document);
const StyleContext kari = StyleContext::ofPerson(QStringLiteral("name:kari"));

StyleProfile profile(InterfaceSurface surface, const char* language, const QDateTime& date, double present,
                     double absent)
{
    StyleProfile made(LearningScope(surface, QString::fromUtf8(language)), date);
    TraitEstimate estimate(date);
    estimate.present = present;
    estimate.absent = absent;
    made.traits.emplace(QStringLiteral("finalPeriod"), estimate);
    return made;
}

std::vector<StyleContext> contextsOf(const MeasuredStyle& style)
{
    std::vector<StyleContext> contexts;
    for (const MeasuredLevel& level : style.levels) {
        contexts.push_back(level.context);
    }
    return contexts;
}

}

TEST(StyleMeasure, NormalizedLanguageFoldsRegionsAndNorwegian)
{
    const std::pair<std::optional<QString>, const char*> cases[] = {
        {QStringLiteral("nb-NO"), "no"},      {QStringLiteral(" NN "), "no"},
        {QStringLiteral("en_US"), "en"},      {QStringLiteral(" no_NO "), "no"},
        {QStringLiteral("zh-Hant-TW"), "zh"}, {QStringLiteral("-de"), "de"},
        {QStringLiteral(""), "auto"},         {QStringLiteral(" \n"), "auto"},
        {QStringLiteral("-_"), "auto"},       {std::nullopt, "auto"},
        {QStringLiteral("EN"), "en"},
    };
    for (const auto& [language, expected] : cases) {
        EXPECT_EQ(StyleMeasure::normalizedLanguage(language), QString::fromUtf8(expected))
            << language.value_or(QStringLiteral("(none)")).toStdString();
    }
}

TEST(MeasuredStyle, TraitsHaveKeysPerLanguageExceptTheLanguageItself)
{
    EXPECT_EQ(key(MeasuredTrait::language, QStringLiteral("de")), "language");
    EXPECT_EQ(key(MeasuredTrait::language, QStringLiteral("en")), "language");
    EXPECT_EQ(key(MeasuredTrait::emoji, QStringLiteral("de")), "de.emoji");
    EXPECT_EQ(key(MeasuredTrait::finalPeriod, QStringLiteral("en")), "en.finalPeriod");
    EXPECT_EQ(toRaw(allMeasuredTraits[2]), "signOff");
    EXPECT_FALSE(fromRaw<MeasuredTrait>(QStringLiteral("tone")));
    int binary = 0;
    for (const MeasuredTrait trait : allMeasuredTraits) {
        binary += isBinary(trait);
        EXPECT_EQ(isBinary(trait), isFormat(trait)) << toRaw(trait).toStdString();
    }
    EXPECT_EQ(binary, 6);
    EXPECT_TRUE(isPhrase(MeasuredTrait::greeting) && isPhrase(MeasuredTrait::signOff));
    EXPECT_FALSE(isPhrase(MeasuredTrait::length));
    EXPECT_EQ(measuredTrait(StyleTrait::bulletLists), MeasuredTrait::bulletLists);
}

TEST(MeasuredStyle, ContextsCompareAndHashWithTheirAbsentMembers)
{
    const StyleContext allWithSurface {StyleContext::Level::all, InterfaceSurface::chat, std::nullopt};
    const StyleContext surfaceWithoutOne {StyleContext::Level::surface, std::nullopt, std::nullopt};
    EXPECT_NE(StyleContext::all(), allWithSurface);
    EXPECT_NE(surfaceWithoutOne, StyleContext::all());
    EXPECT_EQ(chat, StyleContext::ofSurface(InterfaceSurface::chat));
    const QSet<StyleContext> set {StyleContext::all(), allWithSurface, surfaceWithoutOne, chat, kari, chat};
    EXPECT_EQ(set.size(), 5);

    for (const StyleContext& context : {StyleContext::all(), chat, kari}) {
        EXPECT_EQ(Json::json(context).get<StyleContext>(), context);
    }
    EXPECT_EQ(Json::json(StyleContext::all()), Json::json::parse(R"({"level":"all"})"));
    EXPECT_EQ(Json::json(kari), Json::json::parse(R"({"level":"person","person":"name:kari"})"));
    EXPECT_THROW(Json::json::parse(R"({"level":"team"})").get<StyleContext>(), Json::json::exception);
    EXPECT_THROW(Json::json::parse(R"({"level":"surface","surface":"email"})").get<StyleContext>(),
                 Json::json::exception);
}

TEST(MeasuredStyle, LevelLookupTakesTheFirstOfAContext)
{
    MeasuredStyle style;
    EXPECT_TRUE(style.isEmpty());
    EXPECT_FALSE(style.level(chat));
    style.levels = {MeasuredLevel(chat, QStringLiteral("first"), t), MeasuredLevel(chat, QStringLiteral("second"), t)};
    EXPECT_EQ(style.level(chat)->name, "first");
    EXPECT_FALSE(style.level(StyleContext::all()));
}

TEST(MeasuredStyle, ReadingDropsOnlyWhatCannotBeRead)
{
    const auto style = Json::json::parse(R"({
        "levels":[
            {"context":{"level":"all"},"lastSeen":10,"messages":4,"names":["kari"],
             "traits":{"en.finalPeriod":{"counts":{"yes":3},"updatedAt":10}},
             "trials":{"en.finalPeriod":{"wins":1,"losses":0,"updatedAt":10}},"latest":{"en.finalPeriod":["yes"]}},
            {"context":{"level":"surface","surface":"chat"}},
            {"context":{"level":"person","person":"name:kari"},"name":"Kari","lastSeen":12,
             "traits":{"en.finalPeriod":{"counts":{"yes":3}}},"trials":7,"messages":"many"},
            {"context":{"level":"all"},"lastSeen":10,"name":5},
            3
        ],
        "candidates":{"a1":20},
        "candidatePlaces":{"a1":{"key":"en.greeting","places":[{"level":"all"},{"level":"team"}]}},
        "cleared":"yes"})")
                           .get<MeasuredStyle>();
    ASSERT_EQ(style.levels.size(), 2u) << "no lastSeen, a name that is no text and a number are dropped";
    const MeasuredLevel& all = style.levels[0];
    EXPECT_EQ(all.messages, 4);
    EXPECT_EQ(all.names, QStringList {QStringLiteral("kari")});
    EXPECT_EQ(all.traits.at(QStringLiteral("en.finalPeriod")),
              TraitCounts(storedDate(10), {{QStringLiteral("yes"), 3}}));
    EXPECT_EQ(all.trials.size(), 1u);
    EXPECT_EQ(all.latest.at(QStringLiteral("en.finalPeriod")), QStringList {QStringLiteral("yes")});

    const MeasuredLevel& person = style.levels[1];
    EXPECT_EQ(person.name, "Kari");
    EXPECT_TRUE(person.traits.empty()) << "one unreadable counts object empties the whole map";
    EXPECT_TRUE(person.trials.empty());
    EXPECT_EQ(person.messages, 0);

    EXPECT_EQ(style.candidates.size(), 1u);
    EXPECT_TRUE(style.candidatePlaces.empty()) << "a sighting with an unknown level empties the places";
    EXPECT_FALSE(style.cleared);
    EXPECT_THROW(Json::json(3).get<MeasuredStyle>(), Json::json::exception);
}

TEST(MeasuredStyle, RoundTripsWithEveryMemberWritten)
{
    MeasuredStyle style;
    MeasuredLevel level(kari, QStringLiteral("Kari"), t);
    level.names = {QStringLiteral("kari")};
    level.traits.emplace(QStringLiteral("language"), TraitCounts(t, {{QStringLiteral("no"), 2}}));
    level.trials.emplace(QStringLiteral("language"), LevelTrial(t, 1, 1));
    level.latest.emplace(QStringLiteral("language"), QStringList {QStringLiteral("no")});
    level.messages = 2;
    style.levels = {level, MeasuredLevel(chat, std::nullopt, t)};
    style.candidates.emplace(QStringLiteral("0123456789abcdef01234567"), t45);
    style.candidatePlaces.emplace(QStringLiteral("0123456789abcdef01234567"),
                                  MeasuredStyle::CandidateSighting {QStringLiteral("no.greeting"), {kari, chat}});
    style.cleared = true;

    const Json::json json = style;
    EXPECT_EQ(json.size(), 4u);
    EXPECT_EQ(json["levels"][1], Json::json::parse(R"({"context":{"level":"surface","surface":"chat"},"names":[],
        "traits":{},"trials":{},"latest":{},"messages":0,"lastSeen":815000000})"));
    EXPECT_EQ(json.get<MeasuredStyle>(), style);
    EXPECT_EQ(Json::json(MeasuredStyle {}),
              Json::json::parse(R"({"levels":[],"candidates":{},"candidatePlaces":{},"cleared":false})"));
}

TEST(MeasuredStyle, CandidatePlacesAreTidiedAndMoved)
{
    MeasuredStyle style;
    style.levels = {MeasuredLevel(StyleContext::all(), std::nullopt, t), MeasuredLevel(chat, std::nullopt, t)};
    style.candidates = {{QStringLiteral("a"), t}, {QStringLiteral("b"), t}};
    style.candidatePlaces = {
        {QStringLiteral("a"), {QStringLiteral("en.greeting"), {chat, kari, StyleContext::all()}}},
        {QStringLiteral("b"), {QStringLiteral("en.signOff"), {kari, document}}},
        {QStringLiteral("c"), {QStringLiteral("en.greeting"), {chat}}},
    };
    style.tidyCandidatePlaces();
    EXPECT_EQ(style.candidatePlaces,
              (std::map<QString, MeasuredStyle::CandidateSighting> {
                  {QStringLiteral("a"), {QStringLiteral("en.greeting"), {chat, StyleContext::all()}}}}))
        << "gone levels leave, in order; a sighting without places or without its candidate goes";
    EXPECT_EQ(style.candidates.size(), 2u) << "the candidates themselves stay";

    MeasuredStyle moved = style;
    moved.moveCandidatePlaces(chat, chat);
    EXPECT_EQ(moved, style);
    moved.moveCandidatePlaces(StyleContext::all(), chat);
    EXPECT_EQ(moved.candidatePlaces.at(QStringLiteral("a")).places, (std::vector<StyleContext> {chat, chat}));
}

TEST(MeasuredStyle, MigratingProfilesCountsTheirEstimates)
{
    EXPECT_EQ(MeasuredStyle::migrating({}), MeasuredStyle {});

    const MeasuredStyle one = MeasuredStyle::migrating({profile(InterfaceSurface::chat, "en", t, 3, 1)});
    ASSERT_EQ(contextsOf(one), (std::vector<StyleContext> {chat, StyleContext::all()}));
    for (const MeasuredLevel& level : one.levels) {
        EXPECT_EQ(level.traits,
                  (std::map<QString, TraitCounts> {
                      {QStringLiteral("en.finalPeriod"), TraitCounts(t, {{"yes", 3}, {"no", 1}})}}));
        EXPECT_EQ(level.lastSeen, t);
        EXPECT_EQ(level.messages, 0);
        EXPECT_TRUE(level.trials.empty() && level.names.isEmpty() && !level.name);
    }
    EXPECT_FALSE(one.cleared);

    EXPECT_TRUE(MeasuredStyle::migrating({profile(InterfaceSurface::chat, "en", t, 0, 0)}).isEmpty())
        << "estimates without evidence add no level";
    const MeasuredStyle noAbsent = MeasuredStyle::migrating({profile(InterfaceSurface::chat, "en", t, 2, 0)});
    EXPECT_EQ(noAbsent.levels[0].traits.at(QStringLiteral("en.finalPeriod")).counts,
              (std::map<QString, double> {{"yes", 2}}))
        << "a count of 0 is not kept";

    const MeasuredStyle norwegian = MeasuredStyle::migrating({profile(InterfaceSurface::chat, "nb-NO", t, 1, 0)});
    EXPECT_TRUE(norwegian.levels[0].traits.contains(QStringLiteral("no.finalPeriod")))
        << "the language as style learning counts it, not as the scope stores it";
}

TEST(MeasuredStyle, MigratingBringsProfilesToTheLaterTime)
{
    const StyleProfile earlier = profile(InterfaceSurface::chat, "en", t, 2, 0);
    const StyleProfile later = profile(InterfaceSurface::document, "en", t45, 2, 0);
    const TraitCounts expected(t45, {{"yes", 3}});
    const QString finalPeriod = QStringLiteral("en.finalPeriod");

    const MeasuredStyle inOrder = MeasuredStyle::migrating({earlier, later});
    EXPECT_EQ(contextsOf(inOrder), (std::vector<StyleContext> {chat, document, StyleContext::all()}));
    EXPECT_EQ(inOrder.level(StyleContext::all())->traits.at(finalPeriod), expected);
    EXPECT_EQ(inOrder.level(StyleContext::all())->lastSeen, t45);

    const MeasuredStyle reversed = MeasuredStyle::migrating({later, earlier});
    EXPECT_EQ(contextsOf(reversed), (std::vector<StyleContext> {document, chat, StyleContext::all()}));
    EXPECT_EQ(reversed.level(StyleContext::all())->traits.at(finalPeriod), expected);
    EXPECT_EQ(reversed.level(StyleContext::all())->lastSeen, t45);
}
