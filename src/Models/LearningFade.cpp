#include "Models/LearningFade.h"

#include <algorithm>
#include <cmath>

namespace LearningFade {

double factor(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid()) {
        return 1;
    }
    const double ageSeconds = std::max(0.0, double(from.msecsTo(to)) / 1000.0);
    return std::exp2(-ageSeconds / halfLifeSeconds);
}

}
