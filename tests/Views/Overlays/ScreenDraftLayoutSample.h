#pragma once

#include "Services/Fields/ScreenDraftLayout.h"

#include <QStringList>

// Recognised lines one below the other in a column, as a plain editor shows a paragraph.
inline ScreenDraftLayout stackedLayout(const QStringList& texts)
{
    std::vector<ScreenText::Line> lines;
    for (qsizetype index = 0; index < texts.size(); ++index) {
        lines.push_back({texts[index], QRectF(40, 100 + 22 * index, 300, 18)});
    }
    return ScreenDraftLayout(std::move(lines));
}
