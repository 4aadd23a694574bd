#pragma once

#include "Models/AIModel.h"

#include <QtGlobal>

// A speech model's download in bytes, read from the size it shows ("~464 MB", "1.5 GB"): a
// number written with a point and no grouping, a blank, and MB or GB in any case, in decimal
// units, the fraction of the product dropped. Any other text, and a number that is not finite
// or whose product does not fit 64 bits, gives the model's expected size instead.
qint64 speechModelDownloadBytes(const AIModel& model);
