#include "FakeStyleMeasuring.h"
#include "HandBuiltStyle.h"
#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Learning/LearningTestValues.h"
#include "StoreOnState.h"

#include <gtest/gtest.h>

using namespace HandBuiltStyle;

namespace {

const QUuid kariMeasuredNote = QUuid::fromString(QStringLiteral("{0b7c5c1e-5b8f-4e8a-9a51-2d5f0f7d8e21}"));
const QUuid otherNote = QUuid::fromString(QStringLiteral("{7a1f4a10-2c33-4a9b-8f0e-61c1b0a3d4e5}"));

StyleContext personOf(const QUuid& note)
{
    return StyleContext::ofPerson(note.toString(QUuid::WithoutBraces).toUpper());
}

LearningState stateWith(MeasuredStyle measured)
{
    LearningState state;
    state.measured = std::move(measured);
    return state;
}

std::vector<StyleContext> contexts(const MeasuredStyle& measured)
{
    std::vector<StyleContext> result;
    for (const MeasuredLevel& level : measured.levels) {
        result.push_back(level.context);
    }
    return result;
}

MeasuredLevel withMessages(MeasuredLevel level, qint64 messages)
{
    level.messages = messages;
    return level;
}

}

TEST(LearningStoreMeasured, MeasuringCountsAMessageAndSavesOnlyAChange)
{
    FakeStyleMeasuring measuring;
    StoreOnState subject(LearningState {}, &measuring);
    MeasuredMessage message {
        "Hi Kari, see you soon!", InterfaceSurface::chat, namedPerson("Kari Berg"), "see you soon", true, "en-GB", now};

    subject.store->measure(message);
    EXPECT_EQ(measuring.measured.text, message.text);
    EXPECT_EQ(measuring.measured.recipient, "Kari Berg");
    EXPECT_EQ(measuring.measured.baseline, "see you soon");
    EXPECT_TRUE(measuring.measured.structure);
    EXPECT_EQ(measuring.measured.hints, QStringList({"en", "en-GB"}));
    EXPECT_EQ(measuring.measured.fallback, "en-GB");
    EXPECT_FALSE(subject.saved());

    measuring.recording = [](const StyleMeasure::Measurement&, InterfaceSurface surface,
                             const std::optional<StylePerson>& person, MeasuredStyle& style, const QDateTime& at) {
        style.levels.push_back(level(StyleContext::ofSurface(surface), {}, at));
        style.levels.push_back(level(StyleContext::ofPerson(person->key), {}, at));
    };
    subject.store->measure(message);
    EXPECT_EQ(contexts(subject.store->state().measured),
              std::vector({chat, StyleContext::ofPerson(namedPerson("Kari Berg").key)}));
    EXPECT_EQ(subject.store->state().measured.levels[0].lastSeen, now);
    EXPECT_TRUE(subject.saved());

    StoreOnState unmeasured(LearningState {});
    unmeasured.store->measure(message);
    EXPECT_TRUE(unmeasured.store->state().measured.isEmpty());
    EXPECT_FALSE(unmeasured.saved());
}

TEST(LearningStoreMeasured, ForgettingEverythingAlwaysSavesAClearedRecord)
{
    MeasuredStyle measured = style({level(all, {{"en.emoji", {{"yes", 2}}}})});
    measured.candidates["abc"] = now;
    for (const MeasuredStyle& start : {MeasuredStyle {}, measured}) {
        StoreOnState subject(stateWith(start));
        subject.store->forgetAllMeasured();
        MeasuredStyle cleared;
        cleared.cleared = true;
        EXPECT_EQ(subject.store->state().measured, cleared);
        EXPECT_TRUE(subject.saved());
    }
}

TEST(LearningStoreMeasured, ARemovedPersonNoteTakesItsLevelsByIdentifierAndName)
{
    MeasuredStyle measured = style({
        level(personOf(kariMeasuredNote), {{"en.emoji", {{"yes", 1}}}}),
        level(StyleContext::ofPerson("name:kariberg"), {{"en.emoji", {{"yes", 1}}}}),
        level(StyleContext::ofPerson("name:kb"), {{"en.emoji", {{"yes", 1}}}}),
        level(personOf(otherNote), {{"en.emoji", {{"yes", 1}}}}),
        level(chat, {{"en.emoji", {{"yes", 1}}}}),
    });
    measured.candidates["greeting"] = now;
    measured.candidatePlaces["greeting"] = {"en.greeting", {personOf(kariMeasuredNote), chat}};
    StoreOnState subject(stateWith(measured));
    KnowledgeEntry kari;
    kari.id = kariMeasuredNote;
    kari.subject = "Kari Berg";
    kari.aliases = {"KARI-berg", "K.B."};

    subject.store->forgetMeasured(kari);

    EXPECT_EQ(contexts(subject.store->state().measured), std::vector({personOf(otherNote), chat}));
    EXPECT_EQ(subject.store->state().measured.candidatePlaces.at("greeting").places, std::vector({chat}));
    EXPECT_TRUE(subject.saved());

    subject.store->forgetMeasured(kari);
    EXPECT_FALSE(subject.saved());
}

TEST(LearningStoreMeasured, MergingMovesAPersonsLevelOntoAnother)
{
    FakeStyleMeasuring measuring;
    const MeasuredLevel kari = withMessages(level(personOf(kariMeasuredNote)), 2);
    const MeasuredLevel other = withMessages(level(personOf(otherNote)), 3);
    struct Case {
        const char* what;
        std::vector<MeasuredLevel> levels;
        QUuid from;
        QUuid into;
        std::vector<StyleContext> after;
        qint64 targetMessages;
    };
    const Case cases[] = {
        {"into a person without a level", {kari, level(chat)}, kariMeasuredNote, otherNote, {chat, personOf(otherNote)}, 2},
        {"into a person with a level", {other, kari, level(chat)}, kariMeasuredNote, otherNote, {personOf(otherNote), chat}, 5},
        {"into the same person", {kari, level(chat)}, kariMeasuredNote, kariMeasuredNote, {chat, personOf(kariMeasuredNote)}, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        MeasuredStyle measured = style(test.levels);
        measured.candidates["greeting"] = now;
        measured.candidatePlaces["greeting"] = {"en.greeting", {personOf(kariMeasuredNote), chat}};
        StoreOnState subject(stateWith(measured), &measuring);

        subject.store->mergeMeasured(test.from, test.into);

        const MeasuredStyle& after = subject.store->state().measured;
        EXPECT_EQ(contexts(after), test.after);
        EXPECT_EQ(levelOf(after, personOf(test.into)).messages, test.targetMessages);
        EXPECT_EQ(after.candidatePlaces.at("greeting").places, std::vector({personOf(test.into), chat}));
        EXPECT_TRUE(subject.saved());
    }

    StoreOnState subject(stateWith(style({level(chat)})), &measuring);
    subject.store->mergeMeasured(kariMeasuredNote, otherNote);
    EXPECT_EQ(contexts(subject.store->state().measured), std::vector({chat}));
    EXPECT_FALSE(subject.saved());
}

TEST(LearningStoreMeasured, ForgettingAHabitAtALevel)
{
    const MeasuredLevel counted = [] {
        MeasuredLevel result = level(chat,
                                     {{"language", {{"en", 4}}},
                                      {"en.emoji", {{"yes", 1}}},
                                      {"de.emoji", {{"no", 1}}},
                                      {"en.greeting", {{"Hi {name}", 2}}}});
        result.latest["en.greeting"] = {"Hi {name}"};
        result.latest["de.signOff"] = {"Gruss"};
        return result;
    }();
    const auto keys = [](const std::map<QString, TraitCounts>& traits) {
        QStringList result;
        for (const auto& entry : traits) {
            result.append(entry.first);
        }
        return result;
    };
    struct Case {
        const char* what;
        std::optional<MeasuredTrait> trait;
        QStringList traitsLeft;
    };
    const Case cases[] = {
        {"the language", MeasuredTrait::language, {"de.emoji", "en.emoji", "en.greeting"}},
        {"emoji in every language", MeasuredTrait::emoji, {"en.greeting", "language"}},
        {"a habit with no counts", MeasuredTrait::length, {"de.emoji", "en.emoji", "en.greeting", "language"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        StoreOnState subject(stateWith(style({level(all), counted})));
        subject.store->forgetMeasured(chat, test.trait);
        EXPECT_EQ(keys(levelOf(subject.store->state().measured, chat).traits), test.traitsLeft);
        EXPECT_TRUE(subject.saved());
    }

    StoreOnState subject(stateWith(style({level(all), counted})));
    subject.store->forgetMeasured(StyleContext::ofSurface(InterfaceSurface::document), MeasuredTrait::emoji);
    EXPECT_FALSE(subject.saved());
    subject.store->forgetMeasured(chat, std::nullopt);
    EXPECT_EQ(contexts(subject.store->state().measured), std::vector({all}));

    // A level left without counts goes, whatever its latest phrases.
    StoreOnState greetingsOnly(stateWith(style({[] {
        MeasuredLevel result = level(chat, {{"en.greeting", {{"Hi", 2}}}});
        result.latest["de.signOff"] = {"Gruss"};
        return result;
    }()})));
    greetingsOnly.store->forgetMeasured(chat, MeasuredTrait::greeting);
    EXPECT_TRUE(greetingsOnly.store->state().measured.levels.empty());
}

TEST(LearningStoreMeasured, ForgettingAScopesStyleTakesItsCountsOutOfAllWriting)
{
    struct Case {
        const char* what;
        TraitCounts allCounts;
        TraitCounts scopeCounts;
        std::optional<TraitCounts> allAfter;
    };
    const Case cases[] = {
        {"equal counts cancel", TraitCounts(now, {{"yes", 3}}), TraitCounts(now, {{"yes", 3}}), std::nullopt},
        {"the rest stays", TraitCounts(now, {{"yes", 3}, {"no", 1}}), TraitCounts(now, {{"yes", 1}}),
         TraitCounts(now, {{"yes", 2}, {"no", 1}})},
        {"floored at nothing", TraitCounts(now, {{"yes", 1}, {"no", 2}}), TraitCounts(now, {{"yes", 3}}),
         TraitCounts(now, {{"no", 2}})},
        {"both faded to now first", TraitCounts(daysAgo(90), {{"yes", 0.1}, {"no", 8}}),
         TraitCounts(daysAgo(45), {{"no", 2}}), TraitCounts(now, {{"no", 1}})},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        MeasuredLevel allLevel = level(all);
        allLevel.traits["en.finalPeriod"] = test.allCounts;
        allLevel.traits["de.finalPeriod"] = TraitCounts(now, {{"yes", 5}});
        MeasuredLevel chatLevel = level(chat, {{"language", {{"en", 3}}}});
        chatLevel.traits["en.finalPeriod"] = test.scopeCounts;
        chatLevel.trials["en.finalPeriod"] = LevelTrial(now);
        StoreOnState subject(stateWith(style({allLevel, chatLevel})));

        subject.store->forgetStyle(chatEnglish, now);

        const MeasuredStyle& after = subject.store->state().measured;
        const MeasuredLevel allAfter = levelOf(after, all);
        if (test.allAfter) {
            ASSERT_TRUE(allAfter.traits.contains("en.finalPeriod"));
            const TraitCounts& left = allAfter.traits.at("en.finalPeriod");
            EXPECT_EQ(left.updatedAt, now);
            ASSERT_EQ(left.counts.size(), test.allAfter->counts.size());
            for (const auto& [value, count] : test.allAfter->counts) {
                EXPECT_NEAR(left.counts.at(value), count, 1e-9) << value.toStdString();
            }
        } else {
            EXPECT_FALSE(allAfter.traits.contains("en.finalPeriod"));
        }
        EXPECT_EQ(allAfter.traits.at("de.finalPeriod"), TraitCounts(now, {{"yes", 5}}));
        const MeasuredLevel chatAfter = levelOf(after, chat);
        EXPECT_EQ(chatAfter.traits.size(), 1);
        EXPECT_TRUE(chatAfter.trials.empty());
    }

    // A kind of field that holds only the language keeps it.
    const MeasuredStyle languageOnly =
        style({level(all, {{"en.emoji", {{"yes", 1}}}}), level(chat, {{"language", {{"en", 3}}}})});
    StoreOnState subject(stateWith(languageOnly));
    subject.store->forgetStyle(chatEnglish, now);
    EXPECT_EQ(subject.store->state().measured, languageOnly);

    // The kind of field's level goes once its counts are gone.
    StoreOnState emptied(stateWith(style({level(chat, {{"en.emoji", {{"yes", 1}}}})})));
    emptied.store->forgetStyle(chatEnglish, now);
    EXPECT_TRUE(emptied.store->state().measured.levels.empty());
}

TEST(LearningStoreMeasured, MeasuredStyleResolvesAndWordsTheHabits)
{
    FakeStyleMeasuring measuring;
    measuring.resolved = {{MeasuredTrait::language, {MeasuredTrait::language, "en", all, 0.9, 5}},
                          {MeasuredTrait::emoji, {MeasuredTrait::emoji, "no", chat, 0.9, 5}}};
    StoreOnState subject(LearningState {}, &measuring);
    const StylePerson kari = namedPerson("Kari");

    const auto result =
        subject.store->measuredStyle(InterfaceSurface::chat, kari, "hello", "en", {MeasuredTrait::language}, now);
    EXPECT_EQ(result.traits, measuring.resolved);
    EXPECT_EQ(result.line, "emoji=no");
    EXPECT_EQ(measuring.resolvedFor, (FakeStyleMeasuring::Query {"en", InterfaceSurface::chat, kari.key, now}));

    // Without a language the text's language is asked for.
    measuring.detected = "de";
    subject.store->measuredStyle(InterfaceSurface::chat, std::nullopt, "hallo zusammen", std::nullopt, {}, now);
    EXPECT_EQ(measuring.resolvedFor.language, "de");

    StoreOnState unmeasured(LearningState {});
    const auto nothing = unmeasured.store->measuredStyle(InterfaceSurface::chat, kari, "hello", "en", {}, now);
    EXPECT_TRUE(nothing.traits.empty());
    EXPECT_FALSE(nothing.line);
}
