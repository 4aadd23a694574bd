#include "Support/ShownTexts.h"

#include "Theme/FontFaces.h"
#include "Theme/Typography.h"

#include <QFont>

namespace ShownTexts {

namespace {

bool isText(const QQuickItem* item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput");
}

// Shown, with something to show, and not faded out somewhere above.
bool isDrawn(const QQuickItem* item)
{
    if (!item->isVisible() || item->property("text").toString().isEmpty()) {
        return false;
    }
    for (const QQuickItem* above = item; above; above = above->parentItem()) {
        if (above->opacity() <= 0) {
            return false;
        }
    }
    return true;
}

QString quoted(const QQuickItem* item)
{
    QString text = item->property("text").toString().simplified();
    if (text.size() > 60) {
        text = text.left(57) + QStringLiteral("...");
    }
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}

QStringList foreignFaces(QQuickItem* root)
{
    QStringList faces = FontFaces::shippedFamilies();
    faces.append(Typography::mono().family());
    QStringList found;
    const auto check = [&](const auto& self, QQuickItem* item) -> void {
        if (!item->isVisible()) {
            return;
        }
        if (isText(item) && isDrawn(item)) {
            const QString family = item->property("font").value<QFont>().family();
            if (!faces.contains(family)) {
                found.append(quoted(item) + QStringLiteral(" in ") + family);
            }
        }
        for (QQuickItem* child : item->childItems()) {
            self(self, child);
        }
    };
    check(check, root);
    return found;
}

}
