#include "Services/Observation/WritingObserver.h"

#include "../Fields/TextFieldStub.h"
#include "ObservedFieldFake.h"
#include "ScreenDraftsFake.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct InsertionCase {
    const char* name;
    QString textAfter;
    QString inserted;
    qsizetype countBefore;
    std::optional<TextRange> selectionBefore;
    bool isTaken;
};

// A desktop whose front app is what `frontApp` answers and whose focused field is `field`.
WritingObserver::Environment deskWith(std::function<std::optional<WritingObservation::App>()> frontApp,
                                      WritingFieldPointer field = nullptr)
{
    return WritingObserver::Environment {
        .desktop = WritingObservation::Desktop {
            .isTrusted = [] { return true; },
            .ownProcess = 7,
            .frontApp = std::move(frontApp),
            .focused = [field](qint64, bool) { return field; },
            .windowFrame = [](qint64) { return std::optional<QRectF>(); },
            .fieldFrame = [](const WritingField&) { return std::optional<QRectF>(); },
            .role = [](const WritingField&) { return std::optional<QString>(); },
            .fillNearby = [](qint64, const QString& nearby, const std::optional<QRectF>&, bool) { return nearby; },
            .paneExcerpt = [](const WritingField&, qsizetype,
                              std::optional<qsizetype>) { return std::optional<TextGrid::Excerpt>(); },
            .now = [] { return QDateTime::currentDateTimeUtc(); },
            .watchesInput = [] { return true; },
            .inputRevision = [] { return quint64(1); },
            .focusEvidence = [](const WritingField&, qint64) { return std::optional<WritingFocus>(); },
            .appIdentity = [](qint64) { return std::optional<QString>(); },
            .screenDrafts = nullptr,
        },
        .watchActivations = nullptr,
        .watchInput = nullptr,
        .forgetScreen = nullptr,
        .defaults = nullptr,
        .pasting = [](InterfaceSurface) { return WritingPaste::Environment {}; },
    };
}

const WritingFollowPolicy suggesting {.learns = true, .suggests = true, .excludedApps = {}, .excludedSites = {}};

}

TEST(WritingObserverTest, TookInsertionChecksTheCountThenTheTextWhereTheSelectionWas)
{
    const QString emoji = QStringLiteral("ok 😀");
    const std::vector<InsertionCase> cases {
        // 9 characters, the 5 from location 4 selected, replaced by 2.
        {"the worked example", QStringLiteral("abcdXY"), QStringLiteral("XY"), 9, TextRange {4, 5}, true},
        {"count not reached yet", QStringLiteral("abcdefghi"), QStringLiteral("XY"), 9, TextRange {4, 5}, false},
        {"right count, other text", QStringLiteral("abcdZZ"), QStringLiteral("XY"), 9, TextRange {4, 5}, false},
        // "say !" with the caret before "!": the emoji's two units count.
        {"an emoji counts two units", QStringLiteral("say ok 😀!"), emoji, 5, TextRange {4, 0}, true},
        {"an emoji counted as one falls short", QStringLiteral("say ok 😀"), emoji, 3, TextRange {3, 0}, false},
        {"empty text confirmed by the count", QStringLiteral("abhij"), QString(), 9, TextRange {2, 4}, true},
        {"no selection is never confirmed", QStringLiteral("abXY"), QStringLiteral("XY"), 2, std::nullopt, false},
        {"selection beyond the count", QStringLiteral("abXY"), QStringLiteral("XY"), 2, TextRange {2, 1}, false},
        {"negative selection", QStringLiteral("XYab"), QStringLiteral("XY"), 2, TextRange {-1, 0}, false},
        // A field that showed only its placeholder counted 0 before.
        {"placeholder-only field", QStringLiteral("hello"), QStringLiteral("hello"), 0, TextRange {0, 0}, true},
    };
    for (const InsertionCase& example : cases) {
        TextFieldStub field;
        field.content = example.textAfter;
        EXPECT_EQ(WritingObserver::tookInsertion(example.inserted, field, example.countBefore, example.selectionBefore),
                  example.isTaken)
            << example.name;
    }
}

TEST(WritingObserverTest, BrowsersHoldTheMacOSIdentifiersAndTheLinuxBrowsersInLowerCase)
{
    for (const char* identity : {"com.apple.safari", "app.zen-browser.zen", "firefox-esr", "org.mozilla.firefox",
                                 "chromium", "google-chrome", "brave-browser", "vivaldi-stable", "microsoft-edge",
                                 "opera", "org.gnome.epiphany", "falkon", "org.kde.falkon"}) {
        EXPECT_TRUE(WritingObserver::browsers().contains(QString::fromLatin1(identity))) << identity;
    }
    EXPECT_FALSE(WritingObserver::browsers().contains(QStringLiteral("org.gnome.texteditor")));
    for (const QString& identity : WritingObserver::browsers()) {
        EXPECT_EQ(identity, identity.toLower());
    }
}

TEST(WritingObserverTest, FollowsEveryKindOfFieldButSearchAndCode)
{
    for (const InterfaceSurface surface : allInterfaceSurfaces) {
        const bool followed = surface != InterfaceSurface::search && surface != InterfaceSurface::code;
        EXPECT_EQ(WritingObserver::follows(surface), followed) << toRaw(surface).toStdString();
    }
}

TEST(WritingObserverTest, TicksRunOnTheQueueAndReArmingLeavesOneTickArmed)
{
    auto ticks = std::make_shared<std::atomic<int>>(0);
    WritingObserver::Environment environment = deskWith([ticks]() -> std::optional<WritingObservation::App> {
        ++*ticks;
        return std::nullopt;
    });
    WritingObserver observer({[](const auto&) {}, [](const auto&) {}, [](const auto&) {}, [](const auto&, bool) {}},
                             std::move(environment));
    observer.update(WritingFollowPolicy {.learns = true, .suggests = false, .excludedApps = {}, .excludedSites = {}});
    // Each asked look ticks at once and arms the next tick anew.
    for (int ask = 0; ask < 5; ++ask) {
        observer.lookNow();
    }
    observer.waitForQueue();
    EXPECT_EQ(ticks->load(), 5);

    // Only the last armed tick fires, 1.5 s later (no front app); the earlier ones were replaced.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ticks->load() < 6 && std::chrono::steady_clock::now() < deadline) {
        QThread::msleep(10);
    }
    EXPECT_EQ(ticks->load(), 6);
    QThread::msleep(700);
    EXPECT_EQ(ticks->load(), 6);

    observer.update(WritingFollowPolicy {});
    observer.waitForQueue();
    const int stopped = ticks->load();
    QThread::msleep(1700);
    EXPECT_EQ(ticks->load(), stopped);
}

TEST(WritingObserverTest, ReadingsPostedToTheMainThreadAreDroppedOnceTheObserverIsGone)
{
    const auto field = std::make_shared<ObservedFieldFake>();
    field->type(QStringLiteral("Hello Ann"));
    const auto app = [] { return std::optional(WritingObservation::App {42, QStringLiteral("org.example.Chat"), {}}); };
    const auto counting = [](int& looks) {
        return WritingObserver::Callbacks {[&looks](const auto&) { ++looks; }, [](const auto&) {}, [](const auto&) {},
                                           [](const auto&, bool) {}};
    };
    const auto askedLook = [](WritingObserver& observer) {
        observer.update(suggesting);
        observer.lookNow();
        observer.waitForQueue();
    };

    int keptLooks = 0;
    WritingObserver kept(counting(keptLooks), deskWith(app, field));
    askedLook(kept);
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(keptLooks, 1);

    int goneLooks = 0;
    auto gone = std::make_unique<WritingObserver>(counting(goneLooks), deskWith(app, field));
    askedLook(*gone);
    gone.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(goneLooks, 0);
}

TEST(WritingObserverTest, ATakenSuggestionIsPreparedThenPastedWithItsTicketAndConfirmed)
{
    const auto field = std::make_shared<ObservedFieldFake>();
    field->type(QStringLiteral("Hello"));
    WritingObserver::Environment environment = deskWith(
        [] {
            return std::optional(WritingObservation::App {42, QStringLiteral("org.example.Chat"), {}});
        },
        field);
    environment.desktop.focusEvidence = [](const WritingField&, qint64 pid) {
        return std::optional(WritingFocus {WritingFocus::Source::application, AtSpiObject {}, pid});
    };
    int posts = 0;
    environment.pasting = [field, &posts](InterfaceSurface) {
        return WritingPaste::Environment {
            .frontmost = [] { return std::optional<qint64>(42); },
            .focused = [field](qint64) { return WritingFieldPointer(field); },
            .revision = [] { return quint64(1); },
            .watchesInput = [] { return true; },
            .focusIsCurrent = [](const WritingFocus&) { return true; },
            .mayPost = [](qint64) { return true; },
            .copy = [](const QString&) { return true; },
            .post =
                [field, &posts] {
                    ++posts;
                    field->type(field->content + QStringLiteral(" Anna"));
                    return true;
                },
            .swallowedKeyHeld = [] { return false; },
        };
    };
    std::optional<WritingLook> look;
    WritingObserver observer({[&look](const std::optional<WritingLook>& seen) { look = seen; }, [](const auto&) {},
                              [](const auto&) {}, [](const auto&, bool) {}},
                             std::move(environment));
    observer.update(suggesting);
    observer.lookNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return look.has_value(); }, 5000));

    std::optional<WritingObserver::Insertion> insertion;
    observer.insert(QStringLiteral(" Anna"), look->field, std::nullopt, std::nullopt,
                    [&](WritingObserver::Insertion prepared) { insertion = prepared; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return insertion.has_value(); }, 5000));
    ASSERT_EQ(insertion->kind(), WritingObserver::Insertion::Case::needsPaste);

    std::vector<WritingInsertionResult> results;
    observer.paste(insertion->ticket(), [&](WritingInsertionResult result) { results.push_back(result); });
    observer.paste(insertion->ticket(), [&](WritingInsertionResult result) { results.push_back(result); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, 5000));
    // The second use of the ticket is refused at once; the first pastes once and is confirmed.
    EXPECT_EQ(results, (std::vector {WritingInsertionResult::notAttempted, WritingInsertionResult::inserted}));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(field->content, QStringLiteral("Hello Anna"));
}

TEST(WritingObserverTest, AScreenReadingFinishedOnAnotherThreadGoesOnOnTheQueueAndNotOnceTheObserverIsGone)
{
    const auto canvas = std::make_shared<ObservedFieldFake>();
    canvas->textInput = false;
    const AtSpiObject element {QStringLiteral(":1.5"), QStringLiteral("/org/a11y/atspi/accessible/7")};
    ScreenDraftReading reading;
    reading.id = QUuid::createUuid();
    reading.target.pid = 42;
    reading.target.focus.element = element;
    reading.text = QStringLiteral("Dear Anna");
    reading.read = std::chrono::steady_clock::now();
    const auto desk = [&](ScreenDraftsFake& drafts) {
        WritingObserver::Environment environment = deskWith(
            [] {
                return std::optional(WritingObservation::App {42, QStringLiteral("org.example.Sketch"), {}});
            },
            canvas);
        environment.desktop.role = [](const WritingField&) { return std::optional(QStringLiteral("AXScrollArea")); };
        environment.desktop.focusEvidence = [element](const WritingField&, qint64 pid) {
            return std::optional(WritingFocus {WritingFocus::Source::application, element, pid});
        };
        environment.desktop.screenDrafts = &drafts;
        environment.desktop.readsScreenText = [] { return true; };
        environment.desktop.mayCaptureScreen = [] { return true; };
        environment.desktop.screenDraftConsent = [] { return true; };
        return environment;
    };
    const auto finishElsewhere = [&](ScreenDraftsFake& drafts) {
        std::thread([&] { drafts.finish(0, reading); }).join();
    };

    ScreenDraftsFake keptDrafts;
    std::optional<WritingLook> look;
    WritingObserver kept({[&look](const std::optional<WritingLook>& seen) { look = seen; }, [](const auto&) {},
                          [](const auto&) {}, [](const auto&, bool) {}},
                         desk(keptDrafts));
    kept.update(suggesting);
    kept.lookNow();
    kept.waitForQueue();
    ASSERT_EQ(keptDrafts.requestCount(), 1U);
    finishElsewhere(keptDrafts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return look.has_value(); }, 5000));
    EXPECT_EQ(look->field, reading.id);
    EXPECT_TRUE(look->isAsked);

    ScreenDraftsFake goneDrafts;
    int goneLooks = 0;
    auto gone = std::make_unique<WritingObserver>(
        WritingObserver::Callbacks {[&goneLooks](const auto&) { ++goneLooks; }, [](const auto&) {}, [](const auto&) {},
                                    [](const auto&, bool) {}},
        desk(goneDrafts));
    gone->update(suggesting);
    gone->lookNow();
    gone->waitForQueue();
    ASSERT_EQ(goneDrafts.requestCount(), 1U);
    gone.reset();
    finishElsewhere(goneDrafts);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(goneLooks, 0);
}
