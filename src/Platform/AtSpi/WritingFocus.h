#pragma once

#include "Platform/AtSpi/AtSpiObject.h"

#include <functional>
#include <optional>
#include <utility>

// The focus a reading of a field came from. Before pasting, the verified paste and screen drafts
// compare it with the current focus to tell whether the user moved on.
struct WritingFocus {
    // How the focus was read: the app's own focus, or the focus of the whole desktop.
    enum class Source {
        application,
        systemWide,
    };
    using Reading = std::function<std::optional<std::pair<AtSpiObject, qint64>>(Source)>;

    Source source = Source::application;
    AtSpiObject element;
    qint64 pid = 0;

    // The same element of the same process still has the focus, as the focus tracker sees it.
    bool isCurrent() const;
    // The same, with the current focus read by `reading`.
    bool matches(const Reading& reading) const;

    bool operator==(const WritingFocus&) const = default;
};
