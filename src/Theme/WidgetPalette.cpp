#include "Theme/WidgetPalette.h"

#include "Theme/Palette.h"

QPalette widgetPalette(const Palette& colors)
{
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, const QColor& color) {
        palette.setColor(QPalette::All, role, color);
    };
    set(QPalette::Window, colors.bgApp());
    set(QPalette::WindowText, colors.textPrimary());
    set(QPalette::Base, colors.bgCard());
    set(QPalette::AlternateBase, colors.bgContent());
    set(QPalette::Text, colors.textPrimary());
    set(QPalette::PlaceholderText, colors.textMuted());
    set(QPalette::Button, colors.bgCard());
    set(QPalette::ButtonText, colors.textPrimary());
    set(QPalette::BrightText, colors.accentError());
    set(QPalette::Highlight, colors.bgSelected());
    set(QPalette::HighlightedText, colors.textPrimary());
    set(QPalette::Link, colors.brandAccent());
    set(QPalette::LinkVisited, colors.brandAccent());
    set(QPalette::ToolTipBase, colors.bgCard());
    set(QPalette::ToolTipText, colors.textPrimary());
    // The frames and bevels the widget style draws.
    set(QPalette::Light, colors.bgHover());
    set(QPalette::Midlight, colors.bgHover());
    set(QPalette::Mid, colors.border());
    set(QPalette::Dark, colors.border());
    set(QPalette::Shadow, colors.borderActive());
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, colors.textDisabled());
    }
    return palette;
}
