#include "Services/Companion/WritingSuggestionKeyRouting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Key = WritingSuggestionPanelKey;
using Case = Key::Case;
using Verdict = WritingSuggestionKeyRouting::Verdict;
using Offer = WritingSuggestionKeyRouting::Offer;
using namespace std::chrono_literals;

constexpr std::uint32_t tab = 23;
constexpr std::uint32_t escape = 9;

// A fresh press asked and answered; gives whether the key is kept.
bool pressAndAnswer(WritingSuggestionKeyRouting& routing, std::uint32_t keycode, const Key& key, bool handled)
{
    if (routing.press(keycode, false, key) != Verdict::ask) {
        return false;
    }
    routing.settle(keycode, handled);
    return handled;
}

TEST(WritingSuggestionKeyRoutingTest, AHandledKeyIsKeptWithItsRepeatsAndRelease)
{
    WritingSuggestionKeyRouting routing;
    routing.setActive(true);
    ASSERT_TRUE(pressAndAnswer(routing, tab, Key(Case::accept), true));
    EXPECT_EQ(routing.press(tab, true, Key(Case::accept)), Verdict::swallow);
    // The suggestion is gone, yet the held Tab's repeats and release stay out of the app.
    routing.setActive(false);
    EXPECT_TRUE(routing.holdsKeys());
    EXPECT_EQ(routing.press(tab, true, Key(Case::accept)), Verdict::swallow);
    EXPECT_TRUE(routing.release(tab));
    EXPECT_FALSE(routing.holdsKeys());
    EXPECT_FALSE(routing.release(tab));
}

TEST(WritingSuggestionKeyRoutingTest, AnUnhandledKeyAndItsReleaseReachTheApp)
{
    WritingSuggestionKeyRouting routing;
    routing.setActive(true);
    EXPECT_FALSE(pressAndAnswer(routing, tab, Key(Case::accept), false));
    EXPECT_FALSE(routing.isHeld(tab));
    EXPECT_FALSE(routing.release(tab));
}

TEST(WritingSuggestionKeyRoutingTest, RepeatsOfAShortcutHeldSinceBeforeTheSuggestionPass)
{
    WritingSuggestionKeyRouting routing;
    routing.setActive(true);
    EXPECT_EQ(routing.press(tab, true, Key(Case::accept)), Verdict::pass);
    // Return and typed keys are offered however they come.
    EXPECT_EQ(routing.press(36, true, Key(Case::returnKey)), Verdict::ask);
}

TEST(WritingSuggestionKeyRoutingTest, NothingIsOfferedWhileInactive)
{
    WritingSuggestionKeyRouting routing;
    EXPECT_EQ(routing.press(escape, false, Key(Case::dismiss)), Verdict::pass);
    EXPECT_FALSE(routing.holdsKeys());
}

TEST(WritingSuggestionKeyRoutingTest, AMissedReleaseIsClearedByTheNextFreshPress)
{
    WritingSuggestionKeyRouting routing;
    routing.setActive(true);
    ASSERT_TRUE(pressAndAnswer(routing, tab, Key(Case::accept), true));
    routing.setActive(false);
    EXPECT_EQ(routing.press(tab, false, Key(Case::accept)), Verdict::pass);
    EXPECT_FALSE(routing.holdsKeys());
}

// The grab thread's side of an offer: a wake-up it may sleep on, as its event loop does.
class Waker {
public:
    void wake()
    {
        const std::lock_guard guard(lock_);
        woken_ = true;
        changed_.notify_all();
    }

    void pause(std::optional<Offer::Clock::time_point> until)
    {
        std::unique_lock guard(lock_);
        const auto woken = [this] { return woken_; };
        if (until) {
            changed_.wait_until(guard, *until, woken);
        } else {
            changed_.wait(guard, woken);
        }
        woken_ = false;
    }

    Offer::Pause pauser()
    {
        return [this](std::optional<Offer::Clock::time_point> until) { pause(until); };
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool woken_ = false;
};

TEST(WritingSuggestionKeyRoutingTest, AnAnswerInTimeDecides)
{
    Waker waker;
    Offer offer([&] { waker.wake(); });
    std::thread main([&] { EXPECT_TRUE(offer.answer([] { return true; })); });
    EXPECT_TRUE(offer.wait(Offer::Clock::now() + 10s, waker.pauser()));
    main.join();
}

TEST(WritingSuggestionKeyRoutingTest, ALateAnswerAfterTheTimeOutIsNeverAsked)
{
    Waker waker;
    Offer offer([&] { waker.wake(); });
    EXPECT_FALSE(offer.wait(Offer::Clock::now() + 10ms, waker.pauser()));
    bool asked = false;
    EXPECT_FALSE(offer.answer([&] { return asked = true; }));
    EXPECT_FALSE(asked);
}

TEST(WritingSuggestionKeyRoutingTest, AnAnswerStartedBeforeTheTimeOutIsWaitedFor)
{
    Waker waker;
    Offer offer([&] { waker.wake(); });
    std::atomic<bool> asking = false;
    std::thread main([&] {
        offer.answer([&] {
            asking = true;
            std::this_thread::sleep_for(100ms);
            return true;
        });
    });
    while (!asking) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(offer.wait(Offer::Clock::now(), waker.pauser()));
    main.join();
}

// Whoever wins, the press is decided once: asked and kept, or never asked and handed back.
TEST(WritingSuggestionKeyRoutingTest, ATimeOutRacingALateAnswerActsOnce)
{
    for (int round = 0; round < 200; ++round) {
        Waker waker;
        Offer offer([&] { waker.wake(); });
        std::atomic<int> asked = 0;
        std::thread main([&] { offer.answer([&] { return ++asked, true; }); });
        const bool kept = offer.wait(Offer::Clock::now() + std::chrono::microseconds(round % 20), waker.pauser());
        main.join();
        EXPECT_EQ(kept, asked == 1) << "round " << round;
        EXPECT_LE(asked, 1);
    }
}

}
