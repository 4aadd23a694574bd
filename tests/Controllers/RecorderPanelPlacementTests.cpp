#include "Controllers/RecorderPanelPlacement.h"

#include <gtest/gtest.h>

TEST(RecorderPanelPlacementTest, NinePlacesOnAnAvailableAreaRoundHalvesAwayFromZero)
{
    struct Case {
        QRectF area;
        PillPosition position;
        QPoint origin;
    };
    const QRectF screen(0, 0, 1440, 875);
    // Below a 25-point top panel: the middle row lands on 420.5.
    const QRectF belowPanel(0, 25, 1440, 875);
    const Case cases[] = {
        {screen, PillPosition::topLeft, {8, 8}},
        {screen, PillPosition::topCenter, {460, 8}},
        {screen, PillPosition::topRight, {912, 8}},
        {screen, PillPosition::centerLeft, {8, 396}},
        {screen, PillPosition::center, {460, 396}},
        {screen, PillPosition::centerRight, {912, 396}},
        {screen, PillPosition::bottomLeft, {8, 783}},
        {screen, PillPosition::bottomCenter, {460, 783}},
        {screen, PillPosition::bottomRight, {912, 783}},
        {belowPanel, PillPosition::topCenter, {460, 33}},
        {belowPanel, PillPosition::centerLeft, {8, 421}},
        {belowPanel, PillPosition::bottomRight, {912, 808}},
        // A second screen left of the first: negative halves round away from zero too.
        {QRectF(-1281, 0, 1281, 1024), PillPosition::topCenter, {-901, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecorderPanelPlacement::origin(c.area, QSizeF(520, 84), c.position), c.origin)
            << toRaw(c.position).toStdString() << " on " << c.area.x() << "," << c.area.y();
    }
}
