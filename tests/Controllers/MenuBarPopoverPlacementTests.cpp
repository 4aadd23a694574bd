#include "Controllers/MenuBarPopoverPlacement.h"

#include <gtest/gtest.h>

TEST(MenuBarPopoverPlacementTest, HangsBelowOrAboveTheIconOrByThePointerAndStaysOnScreen)
{
    struct Case {
        const char* name;
        QRect icon;
        QPoint pointer;
        QSize popover;
        QRect screen;
        QPoint origin;
    };
    const QRect screen(0, 0, 1280, 1024);
    const QSize popover(388, 500);
    const Case cases[] = {
        {"centred below an icon mid-panel", QRect(600, 0, 22, 22), {}, popover, screen, {417, 26}},
        {"top-right icon, pushed left", QRect(1250, 0, 22, 22), {}, popover, screen, {892, 26}},
        {"bottom panel, above the icon", QRect(600, 1000, 22, 22), {}, popover, screen, {417, 496}},
        {"no geometry, by the pointer", QRect(), {100, 300}, popover, screen, {0, 304}},
        {"no geometry, pointer at the bottom", QRect(0, 0, 0, 0), {700, 1020}, popover, screen, {506, 516}},
        {"second screen", QRect(2540, 0, 22, 22), {}, popover, QRect(1280, 0, 1280, 1024), {2172, 26}},
        {"taller than the screen", QRect(600, 0, 22, 22), {}, QSize(388, 1200), screen, {417, 0}},
    };
    for (const Case& example : cases) {
        EXPECT_EQ(MenuBarPopoverPlacement::origin(example.icon, example.pointer, example.popover, example.screen),
                  example.origin)
            << example.name;
    }
}
