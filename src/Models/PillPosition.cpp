#include "Models/PillPosition.h"

#include "Utilities/DefaultsStore.h"

QString toRaw(PillPosition position)
{
    switch (position) {
    case PillPosition::topLeft: return QStringLiteral("topLeft");
    case PillPosition::topCenter: return QStringLiteral("topCenter");
    case PillPosition::topRight: return QStringLiteral("topRight");
    case PillPosition::centerLeft: return QStringLiteral("centerLeft");
    case PillPosition::center: return QStringLiteral("center");
    case PillPosition::centerRight: return QStringLiteral("centerRight");
    case PillPosition::bottomLeft: return QStringLiteral("bottomLeft");
    case PillPosition::bottomCenter: return QStringLiteral("bottomCenter");
    case PillPosition::bottomRight: return QStringLiteral("bottomRight");
    }
    return {};
}

template <>
std::optional<PillPosition> fromRaw<PillPosition>(const QString& raw)
{
    return firstWithRaw<PillPosition>(raw, allPillPositions);
}

QString displayName(PillPosition position)
{
    switch (position) {
    case PillPosition::topLeft: return QStringLiteral("Top Left");
    case PillPosition::topCenter: return QStringLiteral("Top Center");
    case PillPosition::topRight: return QStringLiteral("Top Right");
    case PillPosition::centerLeft: return QStringLiteral("Middle Left");
    case PillPosition::center: return QStringLiteral("Center");
    case PillPosition::centerRight: return QStringLiteral("Middle Right");
    case PillPosition::bottomLeft: return QStringLiteral("Bottom Left");
    case PillPosition::bottomCenter: return QStringLiteral("Bottom Center");
    case PillPosition::bottomRight: return QStringLiteral("Bottom Right");
    }
    return {};
}

PillHorizontalPlace horizontalPlace(PillPosition position)
{
    switch (position) {
    case PillPosition::topLeft:
    case PillPosition::centerLeft:
    case PillPosition::bottomLeft: return PillHorizontalPlace::left;
    case PillPosition::topRight:
    case PillPosition::centerRight:
    case PillPosition::bottomRight: return PillHorizontalPlace::right;
    default: return PillHorizontalPlace::center;
    }
}

PillVerticalPlace verticalPlace(PillPosition position)
{
    switch (position) {
    case PillPosition::topLeft:
    case PillPosition::topCenter:
    case PillPosition::topRight: return PillVerticalPlace::top;
    case PillPosition::bottomLeft:
    case PillPosition::bottomCenter:
    case PillPosition::bottomRight: return PillVerticalPlace::bottom;
    default: return PillVerticalPlace::middle;
    }
}

PillPosition storedPillPosition(const DefaultsStore& defaults)
{
    const auto raw = defaults.stringValue(QString::fromLatin1(pillPositionKey));
    return raw ? fromRaw<PillPosition>(*raw).value_or(defaultPillPosition) : defaultPillPosition;
}
