#pragma once

#include "Services/Companion/WritingSuggestionPanelKey.h"

#include <functional>

// Takes the suggestion panel's keys from the desktop while a suggestion or a screen choice is
// up, offers every key press to the companion and keeps from the app in front exactly the keys it
// handles, with their repeats and releases. Implemented per display server (Platform/X11).
class SuggestionKeyGrab {
public:
    using Key = WritingSuggestionPanelKey;

    enum class Outcome {
        refused, // another client holds the keys that take or dismiss: nothing changed
        granted,
        withoutParts, // the sentence and paragraph keys are held by another client
    };

    virtual ~SuggestionKeyGrab() = default;

    // Main thread, asked for each key press while routing; true keeps a grabbed key from the app.
    // The answer for other keys is not used: they always reach the app.
    virtual void setOnKey(std::function<bool(const Key&)> onKey) = 0;
    // Main thread. Routes keys with the screen choice's keys or the suggestion's.
    virtual Outcome start(bool screenChoice) = 0;
    // Main thread. Ends routing; a kept key still down stays kept until it is released.
    virtual void stop() = 0;
};
