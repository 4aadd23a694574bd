#include "Support/ShownTexts.h"

#include "Theme/FontFaces.h"
#include "Theme/Typography.h"

#include <QFont>
#include <vector>

namespace ShownTexts {

namespace {

struct DrawnText {
    QQuickItem* item;
    QRectF area; // in the scene
};

bool isText(const QQuickItem* item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput");
}

bool isPopup(const QQuickItem* item)
{
    return item->inherits("QQuickPopupItem");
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

// Where the text's lines are drawn in the scene, cut to what the items that clip let show.
QRectF drawnArea(QQuickItem* item)
{
    const qreal width = item->property("contentWidth").toReal();
    const qreal height = item->property("contentHeight").toReal();
    const int horizontal = item->property("effectiveHorizontalAlignment").toInt();
    const int vertical = item->property("verticalAlignment").toInt();
    const auto padding = [item](const char* side) { return item->property(side).toReal(); };
    const qreal x = horizontal & Qt::AlignRight ? item->width() - padding("rightPadding") - width
        : horizontal & Qt::AlignHCenter         ? (item->width() - width) / 2
                                                : padding("leftPadding");
    const qreal y = vertical & Qt::AlignBottom ? item->height() - padding("bottomPadding") - height
        : vertical & Qt::AlignVCenter          ? (item->height() - height) / 2
                                               : padding("topPadding");
    QRectF area = item->mapRectToScene(QRectF(x, y, width, height));
    // The text's own clip included: lines past it are not drawn.
    for (QQuickItem* above = item; above; above = above->parentItem()) {
        if (above->clip()) {
            area &= above->mapRectToScene(QRectF(0, 0, above->width(), above->height()));
        }
    }
    return area;
}

// The texts drawn at or below `item` outside popups, and every popup's texts as a layer of its own.
void collect(QQuickItem* item, std::vector<DrawnText>& layer, std::vector<std::vector<DrawnText>>& popups)
{
    if (!item->isVisible()) {
        return;
    }
    if (isText(item) && isDrawn(item)) {
        const QRectF area = drawnArea(item);
        if (!area.isEmpty()) {
            layer.push_back({item, area});
        }
    }
    for (QQuickItem* child : item->childItems()) {
        if (isPopup(child)) {
            std::vector<DrawnText> own;
            collect(child, own, popups);
            popups.push_back(std::move(own));
        } else {
            collect(child, layer, popups);
        }
    }
}

void compare(const std::vector<DrawnText>& layer, QStringList& found)
{
    for (size_t first = 0; first < layer.size(); ++first) {
        for (size_t second = first + 1; second < layer.size(); ++second) {
            // A pixel of slack: neighbouring lines may share an edge.
            const QRectF overlap = layer[first].area.intersected(layer[second].area);
            if (overlap.width() > 1 && overlap.height() > 1) {
                found.append(quoted(layer[first].item) + QStringLiteral(" and ") + quoted(layer[second].item));
            }
        }
    }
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

QStringList overlaps(QQuickItem* root)
{
    std::vector<DrawnText> layer;
    std::vector<std::vector<DrawnText>> popups;
    collect(root, layer, popups);
    QStringList found;
    compare(layer, found);
    for (const std::vector<DrawnText>& popup : popups) {
        compare(popup, found);
    }
    return found;
}
}
