#include "Services/Knowledge/KnowledgeConsolidationDecision.h"

#include <type_traits>

namespace KnowledgeConsolidation {

std::vector<QUuid> ids(const Decision& decision)
{
    return std::visit(
        [](const auto& one) -> std::vector<QUuid> {
            if constexpr (std::is_same_v<std::decay_t<decltype(one)>, Merge>) {
                return one.ids;
            } else {
                return {one.id};
            }
        },
        decision);
}

}
