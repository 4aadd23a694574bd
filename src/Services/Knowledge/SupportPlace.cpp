#include "Services/Knowledge/SupportPlace.h"

#include "Services/Knowledge/KnowledgeIndex.h"
#include "Services/Knowledge/StyleMeasure.h"

SupportPlace SupportPlace::make(const std::optional<StylePerson>& person, const std::optional<QString>& app,
                                std::optional<InterfaceSurface> surface)
{
    SupportPlace place;
    place.app = app;
    place.surface = surface;
    if (person) {
        place.key = QStringLiteral("p:") + person->key;
        // A person not matched to a note is keyed "name:" and the name key; once matched, the
        // context counted under that key moves to the note's.
        const QString keyByName = QStringLiteral("name:") + person->nameKey;
        if (keyByName != person->key) {
            place.formerKey = QStringLiteral("p:") + keyByName;
        }
        place.person = person->name;
        return place;
    }
    place.key = QStringLiteral("a:") + KnowledgeIndex::fold(app.value_or(QString())) + QLatin1Char('|')
        + (surface ? toRaw(*surface) : QString());
    return place;
}

QString SupportPlace::personKey(const QUuid& note)
{
    return QStringLiteral("p:") + note.toString(QUuid::WithoutBraces).toUpper();
}

QString SupportPlace::phrase() const
{
    QString where;
    if (app && !app->isEmpty()) {
        where = QStringLiteral(" in ") + *app;
    } else if (surface) {
        where = QStringLiteral(" in ") + StyleMeasure::placeName(*surface);
    }
    if (person) {
        return QStringLiteral("to ") + *person + where;
    }
    return where.mid(1);
}
