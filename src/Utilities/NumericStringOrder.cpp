#include "Utilities/NumericStringOrder.h"

#include <QList>

namespace {

bool isDigit(char32_t character)
{
    return character >= U'0' && character <= U'9';
}

// The digit run starting at index, without its leading zeros; index ends past the run.
std::u32string_view digitRun(const std::u32string_view text, std::size_t& index)
{
    const std::size_t start = index;
    while (index < text.size() && isDigit(text[index])) {
        ++index;
    }
    std::u32string_view run = text.substr(start, index - start);
    while (run.size() > 1 && run.front() == U'0') {
        run.remove_prefix(1);
    }
    return run;
}

int sign(auto difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

}

int NumericStringOrder::compare(QStringView a, QStringView b)
{
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    const std::u32string first(left.cbegin(), left.cend());
    const std::u32string second(right.cbegin(), right.cend());
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < first.size() && j < second.size()) {
        if (isDigit(first[i]) && isDigit(second[j])) {
            const std::u32string_view x = digitRun(first, i);
            const std::u32string_view y = digitRun(second, j);
            // Without leading zeros, a longer run is a larger number.
            if (x.size() != y.size()) {
                return sign(static_cast<long long>(x.size()) - static_cast<long long>(y.size()));
            }
            if (const int order = x.compare(y); order != 0) {
                return sign(order);
            }
            continue;
        }
        if (first[i] != second[j]) {
            return first[i] < second[j] ? -1 : 1;
        }
        ++i;
        ++j;
    }
    return sign(static_cast<long long>(first.size() - i) - static_cast<long long>(second.size() - j));
}
