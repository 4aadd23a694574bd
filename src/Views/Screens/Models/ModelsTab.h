#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <array>
#include <optional>

// The tabs of the Models page, in the order of its tab cards.
enum class ModelsTab {
    speech,
    rewriting,
    learning,
    writing,
};

inline constexpr std::array<ModelsTab, 4> allModelsTabs {ModelsTab::speech, ModelsTab::rewriting, ModelsTab::learning,
                                                         ModelsTab::writing};

QString toRaw(ModelsTab tab);
template <>
std::optional<ModelsTab> fromRaw<ModelsTab>(const QString& raw);
QString title(ModelsTab tab);
QString icon(ModelsTab tab);
