#include "Theme/Typography.h"

#include "Theme/FontFaces.h"

#include <QFontDatabase>

namespace {

QFont sourceSans(int pixelSize, QFont::Weight weight)
{
    QFont font = FontFaces::font(QString::fromLatin1(FontFaces::sourceSans), pixelSize);
    font.setWeight(weight);
    return font;
}

QFont monospaced(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    return font;
}

}

#define TYPOGRAPHY_STYLE(style, expression)                                                                            \
    QFont Typography::style()                                                                                          \
    {                                                                                                                  \
        static const QFont font = expression;                                                                          \
        return font;                                                                                                   \
    }

TYPOGRAPHY_STYLE(displayLarge, sourceSans(30, QFont::DemiBold))
TYPOGRAPHY_STYLE(displayMedium, sourceSans(24, QFont::DemiBold))
TYPOGRAPHY_STYLE(displaySmall, sourceSans(20, QFont::DemiBold))
TYPOGRAPHY_STYLE(headlineLarge, sourceSans(18, QFont::Bold))
TYPOGRAPHY_STYLE(headlineMedium, sourceSans(16, QFont::DemiBold))
TYPOGRAPHY_STYLE(headlineSmall, sourceSans(14, QFont::DemiBold))
TYPOGRAPHY_STYLE(bodyLarge, sourceSans(15, QFont::Normal))
TYPOGRAPHY_STYLE(bodyMedium, sourceSans(14, QFont::Normal))
TYPOGRAPHY_STYLE(bodySmall, sourceSans(13, QFont::Normal))
TYPOGRAPHY_STYLE(labelLarge, sourceSans(14, QFont::Medium))
TYPOGRAPHY_STYLE(labelMedium, sourceSans(13, QFont::Medium))
TYPOGRAPHY_STYLE(labelSmall, sourceSans(12, QFont::Medium))
TYPOGRAPHY_STYLE(caption, sourceSans(12, QFont::Normal))
TYPOGRAPHY_STYLE(captionSmall, sourceSans(11, QFont::Normal))
TYPOGRAPHY_STYLE(captionBold, sourceSans(11, QFont::DemiBold))
TYPOGRAPHY_STYLE(mono, monospaced(13))
TYPOGRAPHY_STYLE(monoSmall, monospaced(11))
TYPOGRAPHY_STYLE(statValue, sourceSans(36, QFont::DemiBold))
TYPOGRAPHY_STYLE(badge, sourceSans(11, QFont::Medium))
TYPOGRAPHY_STYLE(pillLabel, uiMedium(13))
TYPOGRAPHY_STYLE(pillTime, uiMedium(12))
TYPOGRAPHY_STYLE(heroName, sourceSans(32, QFont::DemiBold))
TYPOGRAPHY_STYLE(sectionTitle, sourceSans(18, QFont::DemiBold))
TYPOGRAPHY_STYLE(modelName, sourceSans(17, QFont::DemiBold))
TYPOGRAPHY_STYLE(sidebarLogo, sourceSans(22, QFont::Bold))
TYPOGRAPHY_STYLE(sidebarItem, sourceSans(15, QFont::Normal))
TYPOGRAPHY_STYLE(sidebarItemActive, sourceSans(15, QFont::DemiBold))

#undef TYPOGRAPHY_STYLE

QFont Typography::ui(int pixelSize)
{
    return FontFaces::font(QString::fromLatin1(FontFaces::satoshiRegular), pixelSize);
}

QFont Typography::uiMedium(int pixelSize)
{
    return FontFaces::font(QString::fromLatin1(FontFaces::satoshiMedium), pixelSize);
}

QFont Typography::uiBold(int pixelSize)
{
    return FontFaces::font(QString::fromLatin1(FontFaces::satoshiBold), pixelSize);
}
