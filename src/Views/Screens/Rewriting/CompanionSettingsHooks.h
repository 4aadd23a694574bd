#pragma once

#include <functional>

// What the rewriting settings model tells the writing companion. The companion sets these when
// it is made; an empty member tells nothing.
struct CompanionSettingsHooks {
    // The companion or context settings changed, a change of the rewriting configuration other
    // than of the instructions alone was saved, or the stored configuration was read again.
    std::function<void()> settingsChanged;
    // Drop the followed fields, the suggestion outcomes and all knowledge.
    std::function<void()> forgetEverything;
};
