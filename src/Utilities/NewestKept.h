#pragma once

#include <QtGlobal>
#include <algorithm>
#include <vector>

// For lists kept oldest first: removes the earliest elements of one group until at most
// `groupLimit` of it remain, then the earliest of all until at most `totalLimit` remain. The rest
// keep their order.
template <typename T, typename InGroup>
void keepNewest(std::vector<T>& list, InGroup inGroup, qsizetype groupLimit, qsizetype totalLimit)
{
    qsizetype surplus = std::count_if(list.begin(), list.end(), inGroup) - groupLimit;
    for (auto element = list.begin(); surplus > 0 && element != list.end();) {
        if (inGroup(*element)) {
            element = list.erase(element);
            --surplus;
        } else {
            ++element;
        }
    }
    if (qsizetype(list.size()) > totalLimit) {
        list.erase(list.begin(), list.end() - totalLimit);
    }
}
