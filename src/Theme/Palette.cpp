#include "Theme/Palette.h"

#include "Theme/HexColor.h"

#include <array>

namespace {

struct ColorEntry {
    const char16_t* dark;
    const char16_t* light;
};

// In the order of Palette::Name; a fixed colour has the same value twice.
constexpr std::array<ColorEntry, 19> entries {{
    {u"101211", u"F1F2EF"}, // bgApp
    {u"141715", u"F8F9F6"}, // bgContent
    {u"171A18", u"E8EAE6"}, // bgSidebar
    {u"1B1F1C", u"FFFFFF"}, // bgCard
    {u"252A26", u"E8EAE6"}, // bgHover
    {u"2B302C", u"E4E7E2"}, // bgSelected
    {u"343A36", u"CDD2CB"}, // border
    {u"262B28", u"DDE1DB"}, // borderSubtle
    {u"B68B7C", u"B68B7C"}, // borderActive
    {u"F1F2EF", u"1B211D"}, // textPrimary
    {u"B6BBB5", u"58615A"}, // textSecondary
    {u"858C85", u"747D75"}, // textMuted
    {u"626A63", u"9AA29A"}, // textDisabled
    {u"FFFFFF", u"1A1A1A"}, // accentPrimary
    {u"B68B7C", u"99685A"}, // brandAccent
    {u"B68B7C", u"99685A"}, // brandAccentSoft
    {u"7F9A84", u"7F9A84"}, // accentSuccess
    {u"B59A70", u"B59A70"}, // accentWarning
    {u"B77570", u"B77570"}, // accentError
}};

constexpr double softAccentAlphaDark = 0.14;
constexpr double softAccentAlphaLight = 0.10;

}

Palette::Palette(bool dark, QObject* parent)
    : QObject(parent)
    , dark_(dark)
{
}

QColor Palette::color(Name name) const
{
    const ColorEntry& entry = entries[size_t(name)];
    QColor color = colorFromHex(dark_ ? entry.dark : entry.light);
    if (name == Name::brandAccentSoft) {
        color.setAlphaF(dark_ ? softAccentAlphaDark : softAccentAlphaLight);
    }
    return color;
}
