#pragma once

#include "Services/Fields/ScreenDraftLayout.h"

// A layout with the place the user chose in it.
struct ScreenDraftChoice {
    ScreenDraftLayout layout;
    ScreenDraftPosition position;

    std::optional<ScreenDraftInsertion> insertion() const { return layout.insertion(position); }

    bool operator==(const ScreenDraftChoice&) const = default;
};
