#pragma once

#include <QHash>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

// The keys Tarvik is about to post itself (a paste's Ctrl+V). A key grab that meets one hands it
// straight to the app in front, without asking anyone: the user may still hold a grabbed Tab
// while Tarvik pastes. Any thread.
class PostedKeyLedger {
public:
    using Clock = std::chrono::steady_clock;

    static PostedKeyLedger& shared();

    // Before posting presses of these keys.
    void expect(const std::vector<std::uint32_t>& keycodes, Clock::time_point now = Clock::now());
    // A press of the key was posted by Tarvik and not yet released.
    bool contains(std::uint32_t keycode, Clock::time_point now = Clock::now()) const;
    // On the key's release.
    void remove(std::uint32_t keycode);

private:
    // A posted key whose release was never seen is forgotten after this long.
    static constexpr std::chrono::seconds lifetime {2};

    mutable std::mutex lock_;
    QHash<std::uint32_t, Clock::time_point> expected_;
};
