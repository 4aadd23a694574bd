#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <array>
#include <optional>

// The tabs of the Knowledge page, in the order of its tab strip.
enum class KnowledgeTab {
    overview,
    notes,
    style,
    words,
};

inline constexpr std::array<KnowledgeTab, 4> allKnowledgeTabs {KnowledgeTab::overview, KnowledgeTab::notes,
                                                               KnowledgeTab::style, KnowledgeTab::words};

QString toRaw(KnowledgeTab tab);
template <>
std::optional<KnowledgeTab> fromRaw<KnowledgeTab>(const QString& raw);
QString title(KnowledgeTab tab);
QString icon(KnowledgeTab tab);
