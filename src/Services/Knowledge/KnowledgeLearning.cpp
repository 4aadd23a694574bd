#include "Services/Knowledge/KnowledgeLearning.h"

#include "Utilities/IcuRegex.h"

#include <algorithm>
#include <array>

namespace KnowledgeLearning {

bool isSafe(const QString& text)
{
    const auto compiled = [](const char* pattern) {
        return IcuRegex::compile(QString::fromLatin1(pattern), Qt::CaseInsensitive).value();
    };
    // Compiled once; the initialisation of a local static is thread-safe.
    static const std::array<IcuRegex, 3> unsafe {
        compiled(R"([A-Z0-9._%+-]+@[A-Z0-9.-]+\.[A-Z]{2,})"),
        compiled(R"(https?://|www\.)"),
        compiled(R"(\d(?:[\s.\-/]?\d){5,})"),
    };
    return std::none_of(unsafe.begin(), unsafe.end(),
                        [&](const IcuRegex& pattern) { return pattern.findsMatch(text); });
}

}
