#pragma once

#include "Models/InterfaceSurface.h"

#include <QString>

// Style measurement: the writer's habits counted per kind of field and per person. Pure
// functions, usable on any thread.
namespace StyleMeasure {

// A kind of field worded as the place where habits were seen ("documents and email").
QString placeName(InterfaceSurface surface);

}
