#pragma once

#include <QPalette>

class Palette;

// The widget palette drawn in one appearance's colours, for the few widgets Tarvik draws itself
// (the file dialog where the desktop offers none of its own): selected rows as the views show
// them, readable in light and dark alike.
QPalette widgetPalette(const Palette& colors);
