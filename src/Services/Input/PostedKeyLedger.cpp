#include "Services/Input/PostedKeyLedger.h"

PostedKeyLedger& PostedKeyLedger::shared()
{
    static PostedKeyLedger ledger;
    return ledger;
}

void PostedKeyLedger::expect(const std::vector<std::uint32_t>& keycodes, Clock::time_point now)
{
    const std::lock_guard guard(lock_);
    for (const std::uint32_t keycode : keycodes) {
        expected_.insert(keycode, now);
    }
}

bool PostedKeyLedger::contains(std::uint32_t keycode, Clock::time_point now) const
{
    const std::lock_guard guard(lock_);
    const auto found = expected_.constFind(keycode);
    return found != expected_.cend() && now - *found < lifetime;
}

void PostedKeyLedger::remove(std::uint32_t keycode)
{
    const std::lock_guard guard(lock_);
    expected_.remove(keycode);
}
