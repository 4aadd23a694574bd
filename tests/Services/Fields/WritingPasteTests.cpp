#include "Services/Fields/WritingPaste.h"

#include "Services/Fields/TextFieldStub.h"
#include "Utilities/MainThread.h"
#include "Utilities/SerialQueue.h"

#include <QTest>
#include <atomic>
#include <future>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Stands for one field read afresh each time: every reading is the same field.
class SameFieldStub : public TextFieldStub {
public:
    bool isSame(const WritingField& other) const override { return dynamic_cast<const SameFieldStub*>(&other); }
};

std::shared_ptr<SameFieldStub> fieldWith(const QString& content, TextRange selection)
{
    auto field = std::make_shared<SameFieldStub>();
    field->content = content;
    field->selection = selection;
    return field;
}

constexpr qint64 appPid = 4242;

// A desktop where the app's field reads "Hi there" with "there" selected until the paste, and
// shows the pasted text once `showsAfter` has passed since it.
class WritingPasteTest : public testing::Test {
public:
    WritingPaste::Environment environment()
    {
        return {
            .frontmost =
                [this] {
                    calls.push_back("frontmost");
                    return std::optional<qint64>(front.load());
                },
            .focused = [this](qint64) -> WritingFieldPointer {
                calls.push_back("focused");
                const std::chrono::steady_clock::duration postedAt(pastedAt.load());
                if (postedAt.count() != 0 && unreadableAfterPaste > 0) {
                    --unreadableAfterPaste;
                    return nullptr;
                }
                if (postedAt.count() != 0
                    && std::chrono::steady_clock::now().time_since_epoch() - postedAt >= showsAfter) {
                    return after;
                }
                return before;
            },
            .revision =
                [this] {
                    calls.push_back("revision");
                    return revision.load();
                },
            .watchesInput =
                [this] {
                    calls.push_back("watchesInput");
                    return watchesInput.load();
                },
            .focusIsCurrent =
                [this](const WritingFocus&) {
                    calls.push_back("focusIsCurrent");
                    return true;
                },
            .mayPost =
                [this](qint64) {
                    calls.push_back("mayPost");
                    return mayPost.load();
                },
            .copy =
                [this](const QString& text) {
                    copied = text;
                    return true;
                },
            .post =
                [this] {
                    ++posts;
                    pastedAt = std::chrono::steady_clock::now().time_since_epoch().count();
                    return true;
                },
            .swallowedKeyHeld = [this] { return swallowedKeyHeld.load(); },
        };
    }

    std::shared_ptr<WritingPaste> makePaste(const QString& text)
    {
        WritingPasteTicket ticket {.target = before,
                                   .revision = 7,
                                   .selection = TextRange {3, 5},
                                   .count = 8,
                                   .anchorRange = TextRange {0, 3},
                                   .anchor = QStringLiteral("Hi ")};
        WritingFocus focus;
        focus.pid = appPid;
        return std::make_shared<WritingPaste>(
            text, appPid, ticket, focus, queue, environment(), [] { return true; }, 800ms, 100ms);
    }

    std::optional<WritingInsertionResult> resultOf(const std::shared_ptr<WritingPaste>& paste)
    {
        std::optional<WritingInsertionResult> result;
        paste->submit([&](WritingInsertionResult given) { result = given; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        return result;
    }

    SerialQueue queue {"writing-paste-test"};
    std::shared_ptr<SameFieldStub> before = fieldWith(QStringLiteral("Hi there"), TextRange {3, 5});
    std::shared_ptr<SameFieldStub> after = fieldWith(QStringLiteral("Hi 😀 you"), TextRange {9, 0});
    std::atomic<qint64> front = appPid;
    std::atomic<quint64> revision = 7;
    std::atomic<bool> watchesInput = true;
    std::atomic<bool> mayPost = true;
    std::atomic<bool> swallowedKeyHeld = false;
    std::chrono::milliseconds showsAfter = 0ms;
    // How many reads of the focused field after the paste fail, as on a busy accessibility bus.
    std::atomic<int> unreadableAfterPaste = 0;
    // When the paste went out, on the steady clock; 0 before.
    std::atomic<std::chrono::steady_clock::rep> pastedAt = 0;
    std::atomic<int> posts = 0;
    QString copied;
    // Read only once the result is in, when the queue has nothing left.
    std::vector<std::string> calls;
};

}

TEST_F(WritingPasteTest, TextShownAfterTheFirstLooksIsInsertedOverTheSelection)
{
    showsAfter = 350ms;
    EXPECT_EQ(resultOf(makePaste(QStringLiteral("😀 you"))), WritingInsertionResult::inserted);
    EXPECT_EQ(copied, QStringLiteral("😀 you"));
    EXPECT_EQ(posts, 1);
}

TEST_F(WritingPasteTest, TextShownOnlyAfterTheDeadlineIsUncertain)
{
    showsAfter = 1000ms;
    EXPECT_EQ(resultOf(makePaste(QStringLiteral("😀 you"))), WritingInsertionResult::uncertain);
    EXPECT_EQ(posts, 1);
}

TEST_F(WritingPasteTest, AFailedReadOfTheFieldAfterThePasteIsReadAgainUntilTheDeadline)
{
    for (const auto& [failedReads, expected] : {std::pair {1, WritingInsertionResult::inserted},
                                                std::pair {1000, WritingInsertionResult::uncertain}}) {
        unreadableAfterPaste = failedReads;
        pastedAt = 0;
        EXPECT_EQ(resultOf(makePaste(QStringLiteral("😀 you"))), expected) << failedReads << " failed reads";
    }
}

TEST_F(WritingPasteTest, ChecksRunInOrderAndTheFirstFailureEndsThePaste)
{
    revision = 8;
    EXPECT_EQ(resultOf(makePaste(QStringLiteral("😀 you"))), WritingInsertionResult::notAttempted);
    EXPECT_EQ(calls, (std::vector<std::string> {"frontmost", "focused", "revision", "watchesInput"}));
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(copied.isEmpty());
}

TEST_F(WritingPasteTest, EveryFailureBeforeThePasteLeavesTheFieldAlone)
{
    const std::vector<std::pair<const char*, std::function<void(WritingPasteTest&)>>> failures {
        {"other app in front", [](WritingPasteTest& test) { test.front = 1; }},
        {"input not watched", [](WritingPasteTest& test) { test.watchesInput = false; }},
        {"posting not allowed", [](WritingPasteTest& test) { test.mayPost = false; }},
        {"selection moved",
         [](WritingPasteTest& test) {
             test.before->selection = TextRange {0, 0};
         }},
    };
    for (const auto& [name, fail] : failures) {
        SCOPED_TRACE(name);
        mayPost = true;
        front = appPid;
        watchesInput = true;
        before->selection = TextRange {3, 5};
        fail(*this);
        EXPECT_EQ(resultOf(makePaste(QStringLiteral("you"))), WritingInsertionResult::notAttempted);
        EXPECT_EQ(posts, 0);
    }
    EXPECT_EQ(resultOf(makePaste(QString())), WritingInsertionResult::notAttempted);
}

TEST_F(WritingPasteTest, AGrabbedKeyHeldDelaysThePasteUntilReleasedAndHalfASecondAtMost)
{
    swallowedKeyHeld = true;
    std::optional<WritingInsertionResult> result;
    makePaste(QStringLiteral("😀 you"))->submit([&](WritingInsertionResult given) { result = given; });
    QTest::qWait(200);
    EXPECT_EQ(posts, 0);
    swallowedKeyHeld = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    EXPECT_EQ(result, WritingInsertionResult::inserted);
    EXPECT_EQ(posts, 1);

    swallowedKeyHeld = true;
    EXPECT_EQ(resultOf(makePaste(QStringLiteral("again"))), WritingInsertionResult::notAttempted);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(copied, QStringLiteral("😀 you"));
}

TEST_F(WritingPasteTest, RacingSubmitsPasteOnce)
{
    const std::shared_ptr<WritingPaste> paste = makePaste(QStringLiteral("😀 you"));
    std::vector<WritingInsertionResult> results;
    std::thread other([&] { paste->submit([&](WritingInsertionResult given) { results.push_back(given); }); });
    paste->submit([&](WritingInsertionResult given) { results.push_back(given); });
    other.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, 10000));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(std::count(results.begin(), results.end(), WritingInsertionResult::notAttempted), 1);
    EXPECT_EQ(std::count(results.begin(), results.end(), WritingInsertionResult::inserted), 1);
}

TEST_F(WritingPasteTest, AcceptanceIsPreparedOnlyWhenNoInputCameBetweenItsReads)
{
    for (const bool inputBetween : {false, true}) {
        std::atomic<quint64> current = 3;
        std::optional<std::optional<quint64>> prepared;
        // The queue is held until the first read has been made here, so the input lands between
        // the two reads whatever the machine's load.
        std::promise<void> firstReadMade;
        queue.async([made = firstReadMade.get_future().share()] { made.wait(); });
        queue.async([&] { current += inputBetween ? 1 : 0; });
        WritingPaste::enqueueAcceptance(
            queue, [&] { return current.load(); },
            [&](std::optional<quint64> revision) { MainThread::post([&, revision] { prepared = revision; }); });
        firstReadMade.set_value();
        ASSERT_TRUE(QTest::qWaitFor([&] { return prepared.has_value(); }, 10000));
        EXPECT_EQ(*prepared, inputBetween ? std::nullopt : std::optional<quint64>(3));
    }
}
