#include "Models/RetiredReason.h"
#include "Services/DictionaryService.h"
#include "Services/Learning/LearningTestValues.h"
#include "StoreOnState.h"
#include "Utilities/DefaultsStore.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

struct Item {
    LearnedItemKind kind = LearnedItemKind::correction;
    QString label; // the heard text, which names the item in expectations
    QString written;
    double evidence = 1;
    LearnedItemStatus status = LearnedItemStatus::active;
    QString language = "en";
    qint64 ageDays = 0;
};

LearnedItem learned(const Item& item)
{
    LearnedItem result(item.kind, item.label, item.written, item.language, LearningOrigin::yourEdit,
                       learningNow.addSecs(-item.ageDays * secondsPerDay));
    result.status = item.status;
    result.evidence = item.evidence;
    return result;
}

LearningState stateOf(const std::vector<Item>& items)
{
    LearningState state;
    for (const Item& item : items) {
        state.items.push_back(learned(item));
    }
    return state;
}

const LearnedItem& named(const LearningState& state, const QString& label)
{
    return *std::find_if(state.items.begin(), state.items.end(),
                         [&](const LearnedItem& item) { return item.heard == label; });
}

constexpr auto term = LearnedItemKind::term;
constexpr auto active = LearnedItemStatus::active;
constexpr auto correction = LearnedItemKind::correction;

}

TEST(LearningStoreHintTerms, PickOneItemPerTextRankedByItsStrongestEvidence)
{
    std::vector<Item> twenty;
    for (int index = 0; index < 20; ++index) {
        twenty.push_back(
            {term, QString("t%1").arg(index), QString("Term%1").arg(index, 2, 10, QChar('0')), double(index + 1)});
    }
    struct Case {
        const char* what;
        std::vector<Item> items;
        QString language;
        QStringList labels; // expected, best first
    };
    const Case cases[] = {
        {"the language is trimmed and folded",
         {{term, "a", "Alpha", 1, active, "en"}, {term, "b", "Beta", 1, active, "de"}},
         "  EN ",
         {"a"}},
        {"an empty language finds the items stored as auto",
         {{term, "a", "Alpha", 1, active, "en"}, {term, "b", "Beta", 1, active, "auto"}},
         "",
         {"b"}},
        {"a term speaks for its text, ranked by the stronger correction",
         {{correction, "kubernetis", "Kubernetes", 5},
          {term, "kubernetes", "Kubernetes", 1},
          {correction, "git hub", "GitHub", 3}},
         "en",
         {"kubernetes", "git hub"}},
        {"of two equal corrections the earlier stays",
         {{correction, "first", "GitHub", 2}, {correction, "second", "GitHub", 2}},
         "en",
         {"first"}},
        {"a stronger later correction takes over",
         {{correction, "first", "GitHub", 2}, {correction, "second", "GitHub", 3}},
         "en",
         {"second"}},
        {"a correction must look like a term",
         {{correction, "their", "there", 9}, {correction, "i phone", "iPhone", 1}},
         "en",
         {"i phone"}},
        {"a long term still counts, a long correction does not",
         {{term, "long term", QString("Longword") + QString(40, 'x'), 1},
          {correction, "long correction", QString("Longword") + QString(41, 'y'), 5}},
         "en",
         {"long term"}},
        {"trial and retired items are never hints",
         {{term, "trial", "Trial", 99, LearnedItemStatus::trial},
          {term, "retired", "Retired", 99, LearnedItemStatus::retired},
          {term, "active", "Active", 1}},
         "en",
         {"active"}},
        {"equal weights sort by text, capitals first",
         {{term, "small", "alpha", 1}, {term, "capital", "Alpha", 1}, {term, "beta", "Beta", 1}},
         "en",
         {"capital", "beta", "small"}},
        {"evidence fades with its age; a future date counts in full",
         {{term, "old", "Old", 4, active, "en", 45},
          {term, "future", "Future", 3, active, "en", -10},
          {term, "fresh", "Fresh", 2.5}},
         "en",
         {"future", "fresh", "old"}},
        {"at most sixteen, the strongest",
         twenty,
         "en",
         {"t19", "t18", "t17", "t16", "t15", "t14", "t13", "t12", "t11", "t10", "t9", "t8", "t7", "t6", "t5", "t4"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const LearningState state = stateOf(test.items);
        StoreOnState subject(state);
        QStringList labels;
        for (const HintTerm& hint : subject.store->hintTerms(test.language, learningNow)) {
            const auto item = std::find_if(state.items.begin(), state.items.end(),
                                           [&](const LearnedItem& learned) { return learned.id == hint.itemID; });
            ASSERT_NE(item, state.items.end());
            EXPECT_EQ(hint.text, item->written);
            labels.append(item->heard);
        }
        EXPECT_EQ(labels, test.labels);
    }
}

TEST(LearningStoreItems, ListsByKindAndStatusMostRecentlySeenFirst)
{
    LearningState state = stateOf({{correction, "a", "A"},
                                   {correction, "b", "B"},
                                   {term, "c", "C"},
                                   {correction, "d", "D", 1, LearnedItemStatus::trial},
                                   {correction, "e", "E"}});
    state.items[0].lastSeen = learningNow.addSecs(-secondsPerDay);
    state.items[1].lastSeen = learningNow;
    state.items[4].lastSeen = learningNow.addSecs(-secondsPerDay);
    state.examples = {
        StyleExample(LearningScope(InterfaceSurface::chat, "en"), std::nullopt, "a", "b", learningNow),
        StyleExample(LearningScope(InterfaceSurface::chat, "en-GB"), std::nullopt, "a", "b", learningNow)};
    StoreOnState subject(state);

    QStringList labels;
    for (const LearnedItem& item : subject.store->items(correction, LearnedItemStatus::active)) {
        labels.append(item.heard);
    }
    EXPECT_EQ(labels, QStringList({"b", "a", "e"}));
    EXPECT_EQ(subject.store->exampleCount(LearningScope(InterfaceSurface::chat, "en")), 1);
    EXPECT_EQ(subject.store->exampleCount(LearningScope(InterfaceSurface::document, "en")), 0);
}

TEST(LearningStoreItems, RemovingACorrectionTakesItsSpellingOnlyWhenNothingElseWritesIt)
{
    const QString byYou = sentence(RetiredReason::removedByUser);
    struct Case {
        const char* what;
        std::vector<Item> others;
        QString reason;
        bool termRetired;
    };
    const Case cases[] = {
        {"removed by the user", {}, byYou, true},
        {"another live correction writes it",
         {{correction, "cubernetes", "Kubernetes", 1, LearnedItemStatus::trial}},
         byYou,
         false},
        {"another correction writing it is retired",
         {{correction, "cubernetes", "Kubernetes", 1, LearnedItemStatus::retired}},
         byYou,
         true},
        {"the other correction is of another language",
         {{correction, "cubernetes", "Kubernetes", 1, active, "de"}},
         byYou,
         true},
        {"another reason", {}, sentence(RetiredReason::madeDictionaryRule), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<Item> items {{correction, "kubernetis", "Kubernetes", 3},
                                 {term, "kubernetes", "Kubernetes", 1},
                                 {term, "kubernetes de", "Kubernetes", 1, active, "de"}};
        items.insert(items.end(), test.others.begin(), test.others.end());
        LearningState state = stateOf(items);
        StoreOnState subject(state);
        const QDateTime later = learningNow.addSecs(60);

        subject.store->remove(named(state, "kubernetis").id, test.reason, later);

        const LearningState& after = subject.store->state();
        const LearnedItem& removed = named(after, "kubernetis");
        EXPECT_TRUE(removed.removedByUser);
        EXPECT_EQ(removed.status, LearnedItemStatus::retired);
        EXPECT_EQ(removed.retiredReason, test.reason);
        EXPECT_EQ(removed.updatedAt, later);
        EXPECT_EQ(removed.evidence, 3);
        EXPECT_EQ(named(after, "kubernetes").status,
                  test.termRetired ? LearnedItemStatus::retired : LearnedItemStatus::active);
        EXPECT_EQ(named(after, "kubernetes de").status, LearnedItemStatus::active);
        EXPECT_TRUE(subject.saved());
    }
}

TEST(LearningStoreItems, RemovingATermOrARetiredItemTouchesOnlyThatItem)
{
    LearningState state = stateOf({{correction, "kubernetis", "Kubernetes"},
                                   {term, "kubernetes", "Kubernetes"},
                                   {term, "old", "Old", 1, LearnedItemStatus::retired}});
    StoreOnState subject(state);

    subject.store->remove(named(state, "kubernetes").id, sentence(RetiredReason::removedByUser), learningNow);
    EXPECT_EQ(named(subject.store->state(), "kubernetis").status, LearnedItemStatus::active);
    EXPECT_EQ(named(subject.store->state(), "kubernetes").status, LearnedItemStatus::retired);

    subject.saved();
    subject.store->remove(named(state, "old").id, "Because.", learningNow.addSecs(5));
    const LearnedItem& old = named(subject.store->state(), "old");
    EXPECT_TRUE(old.removedByUser);
    EXPECT_EQ(old.retiredReason, "Because.");
    EXPECT_EQ(old.updatedAt, learningNow.addSecs(5));
    EXPECT_TRUE(subject.saved());

    subject.store->remove(QUuid::createUuid(), "Because.", learningNow);
    subject.store->forget(QUuid::createUuid());
    EXPECT_FALSE(subject.saved());

    subject.store->forget(named(state, "old").id);
    EXPECT_EQ(subject.store->state().items.size(), 2);
    EXPECT_TRUE(subject.saved());
}

TEST(LearningStoreItems, MakingARuleAddsItOnceAndRetiresTheCorrection)
{
    TemporaryFolder defaultsFolder;
    DefaultsStore defaults(defaultsFolder.filePath("defaults.json"));
    DictionaryService dictionary(defaults);
    LearningState state = stateOf(
        {{correction, "kubernetis", "Kubernetes"}, {term, "kubernetes", "Kubernetes"}, {correction, "teh", "the"}});
    StoreOnState subject(state);

    subject.store->makeRule(named(state, "kubernetis").id, &dictionary, learningNow);
    ASSERT_EQ(dictionary.entries().size(), 1);
    EXPECT_EQ(dictionary.entries()[0].trigger, "kubernetis");
    EXPECT_EQ(dictionary.entries()[0].replacement, "Kubernetes");
    EXPECT_TRUE(dictionary.entries()[0].matchWholeWord);
    EXPECT_EQ(named(subject.store->state(), "kubernetis").retiredReason, sentence(RetiredReason::madeDictionaryRule));
    // Not the user's own removal, so the spelling stays.
    EXPECT_EQ(named(subject.store->state(), "kubernetes").status, LearnedItemStatus::active);

    dictionary.addEntry("  TEH ", "the", false);
    subject.store->makeRule(named(state, "teh").id, &dictionary, learningNow);
    EXPECT_EQ(dictionary.entries().size(), 2);
    EXPECT_TRUE(named(subject.store->state(), "teh").removedByUser);

    subject.saved();
    subject.store->makeRule(named(state, "kubernetes").id, &dictionary, learningNow);
    subject.store->makeRule(QUuid::createUuid(), &dictionary, learningNow);
    EXPECT_EQ(dictionary.entries().size(), 2);
    EXPECT_EQ(named(subject.store->state(), "kubernetes").status, LearnedItemStatus::active);
    EXPECT_FALSE(subject.saved());
}
