#include "Views/Screens/Knowledge/CountedHabitsText.h"

#include "Models/InterfaceSurface.h"
#include "Services/Knowledge/KnowledgeScope.h"
#include "Services/Knowledge/KnowledgeSupport.h"
#include "Services/Knowledge/StyleMeasure.h"
#include "Services/Learning/StyleMeasureWording.h"

#include <algorithm>

namespace CountedHabitsText {

namespace {

const QString unnamedPerson = QStringLiteral("Someone you write to");

int levelRank(StyleContext::Level level)
{
    switch (level) {
    case StyleContext::Level::all: return 0;
    case StyleContext::Level::surface: return 1;
    case StyleContext::Level::person: return 2;
    }
    Q_UNREACHABLE();
}

QString surfaceSortName(const MeasuredLevel& level)
{
    return level.context.surface ? toRaw(*level.context.surface) : QString();
}

bool comesFirst(const MeasuredLevel& a, const MeasuredLevel& b)
{
    const int rankA = levelRank(a.context.level);
    const int rankB = levelRank(b.context.level);
    if (rankA != rankB) {
        return rankA < rankB;
    }
    switch (a.context.level) {
    case StyleContext::Level::all: return false;
    case StyleContext::Level::surface:
        if (a.messages != b.messages) {
            return a.messages > b.messages;
        }
        return surfaceSortName(a) < surfaceSortName(b);
    case StyleContext::Level::person:
        if (a.lastSeen != b.lastSeen) {
            return a.lastSeen > b.lastSeen;
        }
        return a.context.person.value_or(QString()) < b.context.person.value_or(QString());
    }
    Q_UNREACHABLE();
}

// Only the first letter is raised; names and quoted phrases further on keep their case.
QString withCapitalFirst(QString text)
{
    if (text.isEmpty()) {
        return text;
    }
    const qsizetype length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(length).toUpper() + text.mid(length);
}

Row rowOf(const MeasuredLevel& level, const MeasuredStyle& style, const QDateTime& now)
{
    Row row;
    row.context = level.context;
    switch (level.context.level) {
    case StyleContext::Level::all:
        row.title = QStringLiteral("All your writing");
        row.accessibilityPlace = QStringLiteral("for all your writing");
        break;
    case StyleContext::Level::surface:
        row.title = displayName(*level.context.surface);
        row.accessibilityPlace = QStringLiteral("in ") + StyleMeasure::placeName(*level.context.surface);
        break;
    case StyleContext::Level::person:
        row.title = KnowledgeScope::cleaned(level.name.value_or(QString()), unnamedPerson);
        row.accessibilityPlace = QStringLiteral("for ") + row.title;
        break;
    }
    const QStringList habits = StyleMeasure::habitsInEffect(level, style, now);
    if (!habits.isEmpty()) {
        row.habits = withCapitalFirst(habits.join(QStringLiteral(", "))) + QLatin1Char('.');
    } else if (level.context.level == StyleContext::Level::all) {
        row.habits = QStringLiteral("Nothing settled yet.");
    } else {
        row.habits = QStringLiteral("Nothing that differs from the rest of your writing yet.");
    }
    row.detail = QStringLiteral("Counted from ")
        + (level.messages == 1 ? QStringLiteral("1 message") : QStringLiteral("%1 messages").arg(level.messages))
        + QStringLiteral(", last ") + KnowledgeSupport::ago(level.lastSeen, now);
    return row;
}

}

std::vector<Row> rows(const MeasuredStyle& style, const QDateTime& now, qsizetype peopleLimit)
{
    std::vector<MeasuredLevel> levels = style.levels;
    std::stable_sort(levels.begin(), levels.end(), comesFirst);
    std::vector<Row> result;
    qsizetype people = 0;
    for (const MeasuredLevel& level : levels) {
        if (level.context.level == StyleContext::Level::person) {
            if (people >= peopleLimit) {
                continue;
            }
            ++people;
        } else if (level.context.level == StyleContext::Level::surface && !level.context.surface) {
            continue;
        }
        result.push_back(rowOf(level, style, now));
    }
    return result;
}

QString forgetHelp(const Row& row)
{
    return forgetLabel(row) + QStringLiteral(". Those messages still count toward all your writing.");
}

QString forgetLabel(const Row& row)
{
    return QStringLiteral("Forget the habits counted ") + row.accessibilityPlace;
}

}
