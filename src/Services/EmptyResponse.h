#pragma once

#include "Utilities/Json.h"

// A reply whose content does not matter. It must still be one JSON text: an empty body is not.
struct EmptyResponse { };

inline void from_json(const Json::json&, EmptyResponse&) { }
