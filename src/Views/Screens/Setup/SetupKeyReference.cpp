#include "Views/Screens/Setup/SetupKeyReference.h"

#include "Models/SetupKeyGuide.h"

#include <QVariantMap>

namespace SetupKeyReference {

QVariantList sections(const SetupKeyGuide& guide)
{
    QVariantList sections;
    for (const SetupKeyGuide::Section& section : guide.sections()) {
        QVariantList lines;
        for (const SetupKeyGuide::Line& line : section.lines) {
            lines.append(QVariantMap {{QStringLiteral("key"), line.key.value_or(QString())},
                                      {QStringLiteral("gesture"), line.gesture.value_or(QString())},
                                      {QStringLiteral("detail"), line.detail}});
        }
        sections.append(QVariantMap {{QStringLiteral("title"), section.title}, {QStringLiteral("lines"), lines}});
    }
    return sections;
}

}
