#include "Theme/FontFaces.h"

#include <QGuiApplication>
#include <array>

namespace FontFaces {

namespace {

struct Face {
    const char* name;
    const char* family;
    QFont::Weight weight;
};

constexpr std::array<Face, 4> faces {{
    {sourceSans, "Source Sans 3", QFont::Normal},
    {satoshiRegular, "Inter", QFont::Normal},
    {satoshiMedium, "Inter", QFont::Medium},
    {satoshiBold, "Inter", QFont::Bold},
}};

}

QFont font(const QString& faceName, int pixelSize)
{
    QFont result = QGuiApplication::font();
    for (const Face& face : faces) {
        if (faceName == QLatin1String(face.name)) {
            result = QFont(QString::fromLatin1(face.family));
            result.setWeight(face.weight);
            break;
        }
    }
    result.setPixelSize(pixelSize);
    return result;
}

QStringList shippedFamilies()
{
    QStringList families;
    for (const Face& face : faces) {
        const QString family = QString::fromLatin1(face.family);
        if (!families.contains(family)) {
            families.append(family);
        }
    }
    return families;
}

}
