#pragma once

#include <QString>
#include <functional>

// The width of a text in the recorder pill's label font.
using PillTextMeasure = std::function<double(const QString&)>;
