#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <array>
#include <optional>

class DefaultsStore;

// Where on the screen the recorder pill sits, stored by name under `recorderPillPosition`.
// The settings page offers the nine places in this order.
enum class PillPosition {
    topLeft,
    topCenter,
    topRight,
    centerLeft,
    center,
    centerRight,
    bottomLeft,
    bottomCenter,
    bottomRight,
};

inline constexpr std::array<PillPosition, 9> allPillPositions {
    PillPosition::topLeft,    PillPosition::topCenter,    PillPosition::topRight,
    PillPosition::centerLeft, PillPosition::center,       PillPosition::centerRight,
    PillPosition::bottomLeft, PillPosition::bottomCenter, PillPosition::bottomRight,
};

inline constexpr PillPosition defaultPillPosition = PillPosition::bottomCenter;
inline constexpr const char* pillPositionKey = "recorderPillPosition";

enum class PillHorizontalPlace { left, center, right };
enum class PillVerticalPlace { top, middle, bottom };

QString toRaw(PillPosition position);
template <>
std::optional<PillPosition> fromRaw<PillPosition>(const QString& raw);
QString displayName(PillPosition position);
PillHorizontalPlace horizontalPlace(PillPosition position);
PillVerticalPlace verticalPlace(PillPosition position);

// The stored place; the default when nothing or no stored name is stored (which is left as it is).
PillPosition storedPillPosition(const DefaultsStore& defaults);

inline void to_json(Json::json& j, PillPosition position)
{
    rawToJson(j, position);
}
inline void from_json(const Json::json& j, PillPosition& position)
{
    rawFromJson(j, position);
}
