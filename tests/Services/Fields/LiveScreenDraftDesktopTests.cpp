#include "Services/Fields/LiveScreenDraftDesktop.h"

#include <gtest/gtest.h>

TEST(LiveScreenDraftDesktopTest, ACanvasIsWiderThan120AndHigherThan80InsideItsWindow)
{
    const QRectF window(100, 100, 900, 400);
    struct Case {
        const char* name;
        std::optional<QRectF> canvas;
        bool fits;
    };
    const Case cases[] = {
        {"unknown frame", std::nullopt, false},
        {"the whole window", window, true},
        {"just large enough", QRectF(200, 200, 120.5, 80.5), true},
        {"120 wide", QRectF(200, 200, 120, 300), false},
        {"80 high", QRectF(200, 200, 300, 80), false},
        {"past the window's edge", QRectF(500, 200, 600, 200), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LiveScreenDraftDesktop::fitsCanvas(c.canvas, window), c.fits) << c.name;
    }
}
