#include "Views/Screens/Writing/WritingSuggestionStatus.h"

#include "Models/HotkeyOption.h"
#include "Services/Companion/SuggestionTally.h"
#include "Services/Companion/WritingCompanionService.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Screens/Writing/WritingHelpText.h"

WritingSuggestionStatus::WritingSuggestionStatus(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
{
    connect(&services_.companion, &WritingCompanionService::suggestionProblemChanged, this,
            &WritingSuggestionStatus::changed);
    connect(&services_.tally, &SuggestionTally::weeksChanged, this, &WritingSuggestionStatus::changed);
    connect(&services_.defaults, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(HotkeySettings::selectedHotkeyKey)) {
            emit changed();
        }
    });
}

QString WritingSuggestionStatus::problem() const
{
    return services_.companion.suggestionProblem().value_or(QString());
}

QStringList WritingSuggestionStatus::figures() const
{
    // The problem is told in their place.
    if (services_.companion.suggestionProblem()) {
        return {};
    }
    const QDateTime now = services_.clock();
    return SuggestionTally::summary(services_.tally.period(0, 4, now), services_.tally.period(4, 8, now));
}

QStringList WritingSuggestionStatus::draftExplanations() const
{
    return WritingHelpText::draftExplanations(HotkeySettings::current(services_.defaults));
}
