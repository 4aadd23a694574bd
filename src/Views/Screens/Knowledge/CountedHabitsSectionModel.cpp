#include "Views/Screens/Knowledge/CountedHabitsSectionModel.h"

#include "Services/Learning/LearningStore.h"
#include "Views/Screens/Knowledge/CountedHabitsText.h"

#include <QVariantMap>
#include <limits>

namespace {

// A place as a text QML can hand back: "all", "surface:chat", "person:<key>".
QString countedContextId(const StyleContext& context)
{
    switch (context.level) {
    case StyleContext::Level::all: return QStringLiteral("all");
    case StyleContext::Level::surface:
        return QStringLiteral("surface:") + (context.surface ? toRaw(*context.surface) : QString());
    case StyleContext::Level::person: return QStringLiteral("person:") + context.person.value_or(QString());
    }
    Q_UNREACHABLE();
}

}

CountedHabitsSectionModel::CountedHabitsSectionModel(LearningStore& learning, Clock clock, QObject* parent)
    : QObject(parent)
    , learning_(learning)
    , clock_(std::move(clock))
{
    connect(&learning_, &LearningStore::stateChanged, this, &CountedHabitsSectionModel::rowsChanged);
}

QVariantList CountedHabitsSectionModel::generalRows() const
{
    return rowMaps(false);
}

QVariantList CountedHabitsSectionModel::peopleRows() const
{
    return rowMaps(true);
}

bool CountedHabitsSectionModel::offersShowAll() const
{
    return personCount() > shortListLength;
}

QString CountedHabitsSectionModel::showAllTitle() const
{
    return showsEveryone_ ? QStringLiteral("Show fewer people")
                          : QStringLiteral("Show all %1 people").arg(personCount());
}

void CountedHabitsSectionModel::setShowsEveryone(bool shows)
{
    if (showsEveryone_ == shows) {
        return;
    }
    showsEveryone_ = shows;
    emit rowsChanged();
}

void CountedHabitsSectionModel::setConfirmsForgetAll(bool confirms)
{
    if (confirmsForgetAll_ == confirms) {
        return;
    }
    confirmsForgetAll_ = confirms;
    emit confirmsForgetAllChanged();
}

void CountedHabitsSectionModel::forget(const QString& contextId)
{
    for (const MeasuredLevel& level : learning_.state().measured.levels) {
        if (countedContextId(level.context) == contextId) {
            learning_.forgetMeasured(level.context, std::nullopt);
            return;
        }
    }
}

void CountedHabitsSectionModel::forgetAll()
{
    setConfirmsForgetAll(false);
    learning_.forgetAllMeasured();
}

QVariantList CountedHabitsSectionModel::rowMaps(bool people) const
{
    const qsizetype limit = showsEveryone_ ? std::numeric_limits<qsizetype>::max() : shortListLength;
    QVariantList maps;
    for (const CountedHabitsText::Row& row : CountedHabitsText::rows(learning_.state().measured, clock_(), limit)) {
        if ((row.context.level == StyleContext::Level::person) != people) {
            continue;
        }
        maps.append(QVariantMap {
            {QStringLiteral("contextId"), countedContextId(row.context)},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("habits"), row.habits},
            {QStringLiteral("detail"), row.detail},
            {QStringLiteral("offersForget"), row.context.level != StyleContext::Level::all},
            {QStringLiteral("forgetHelp"), CountedHabitsText::forgetHelp(row)},
            {QStringLiteral("forgetLabel"), CountedHabitsText::forgetLabel(row)},
        });
    }
    return maps;
}

qsizetype CountedHabitsSectionModel::personCount() const
{
    const std::vector<MeasuredLevel>& levels = learning_.state().measured.levels;
    return std::count_if(levels.begin(), levels.end(),
                         [](const MeasuredLevel& level) { return level.context.level == StyleContext::Level::person; });
}
