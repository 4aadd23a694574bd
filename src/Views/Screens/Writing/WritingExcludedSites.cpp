// The websites the writing companion never reads.

#include "Views/Screens/Writing/WritingViewModel.h"

#include "Utilities/CodePointOrder.h"
#include "Views/AppNavigator.h"

#include <algorithm>

QStringList WritingViewModel::excludedSites() const
{
    return settings_.companion().excludedSites;
}

void WritingViewModel::setSiteInput(const QString& text)
{
    siteInput_ = text;
    emit siteChanged();
}

bool WritingViewModel::canExclude() const
{
    // Only spaces and tabs are blank here: a line break is something typed.
    return std::any_of(siteInput_.begin(), siteInput_.end(), [](QChar character) {
        return character != QLatin1Char('\t') && character.category() != QChar::Separator_Space;
    });
}

void WritingViewModel::addSite()
{
    const std::optional<QString> site = WritingCompanionSettings::site(siteInput_);
    if (!site) {
        siteError_ = QStringLiteral("Enter a website address, such as ") + exampleSite + QStringLiteral(".");
        emit siteChanged();
        return;
    }
    siteError_.clear();
    siteInput_.clear();
    emit siteChanged();
    if (settings_.companion().excludedSites.contains(*site)) {
        return;
    }
    editCompanion([&](WritingCompanionSettings& next) {
        next.excludedSites.append(*site);
        std::sort(next.excludedSites.begin(), next.excludedSites.end(), &CodePointOrder::precedes);
    });
}

void WritingViewModel::allowSite(const QString& site)
{
    editCompanion([&](WritingCompanionSettings& next) { next.excludedSites.removeAll(site); });
}

void WritingViewModel::showExcludedApps()
{
    navigator_.showSettings(SettingsTab::privacy);
}
