#include "Utilities/CodePointOrder.h"

#include <QList>
#include <algorithm>

namespace CodePointOrder {

bool precedes(const QString& left, const QString& right)
{
    const auto leftPoints = left.toUcs4();
    const auto rightPoints = right.toUcs4();
    return std::lexicographical_compare(leftPoints.cbegin(), leftPoints.cend(), rightPoints.cbegin(),
                                        rightPoints.cend());
}

}
