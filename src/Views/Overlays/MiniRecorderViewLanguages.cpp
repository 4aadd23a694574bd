#include "Models/LanguageCycleSettings.h"
#include "Models/LanguageSelection.h"
#include "Models/WhisperLanguages.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Overlays/MiniRecorderView.h"

namespace {

constexpr qsizetype mostQuickLanguages = 6;

bool isAutomatic(const QString& code)
{
    return code == QLatin1String(LanguageCycleSettings::automaticLanguage);
}

}

QStringList MiniRecorderView::recentLanguageCodes() const
{
    return LanguageSelection::recentLanguageCodes(recentLanguagesString());
}

QStringList MiniRecorderView::quickLanguageCodes() const
{
    QStringList candidates {transcriptionLanguage()};
    candidates += recentLanguageCodes();
    candidates += quickLanguageDefaults;
    QStringList quick;
    for (const QString& code : candidates) {
        if (!isAutomatic(code) && !quick.contains(code) && WhisperLanguages::name(code)) {
            quick.append(code);
        }
    }
    return quick.mid(0, mostQuickLanguages);
}

QString MiniRecorderView::currentLanguageShort() const
{
    const QString language = transcriptionLanguage();
    return isAutomatic(language) ? QStringLiteral("Auto") : language.toUpper();
}

QString MiniRecorderView::spokenLanguageHelpText() const
{
    const QString language = transcriptionLanguage();
    if (isAutomatic(language)) {
        return QStringLiteral("Language: detected as you speak.");
    }
    return QStringLiteral("Language: ") + spokenLanguageDisplayName(language)
        + QStringLiteral(". Speaking another language may give the wrong text.");
}

QString MiniRecorderView::spokenLanguageDisplayName(const QString& code) const
{
    if (isAutomatic(code)) {
        return QStringLiteral("Auto-detect");
    }
    return WhisperLanguages::name(code).value_or(code);
}

void MiniRecorderView::setLanguage(const QString& code)
{
    defaults_.setValue(QString::fromLatin1(LanguageCycleSettings::transcriptionLanguageKey), code);
    updateRecentLanguages(code);
}

void MiniRecorderView::updateRecentLanguages(const QString& code)
{
    const QString recent = LanguageSelection::updateRecentLanguages(recentLanguagesString(), code);
    if (recent != recentLanguagesString()) {
        setRecentLanguagesString(recent);
    }
}

QString MiniRecorderView::languageFeedbackName() const
{
    return LanguageCycleSettings::displayName(languageFeedbackCode_.value_or(transcriptionLanguage()));
}

RecorderChip MiniRecorderView::languageChip() const
{
    return {QStringLiteral("globe"), currentLanguageShort(), spokenLanguageHelpText()};
}

QList<RecorderMenuItem> MiniRecorderView::languageMenu() const
{
    using Command = RecorderMenuItem::Command;
    QList<RecorderMenuItem> menu {
        RecorderMenuItem::action(QStringLiteral("Auto-detect"), Command::setLanguage,
                                 QString::fromLatin1(LanguageCycleSettings::automaticLanguage))};
    const QStringList quick = quickLanguageCodes();
    if (!quick.isEmpty()) {
        menu.append(RecorderMenuItem::divider());
        for (const QString& code : quick) {
            menu.append(RecorderMenuItem::action(spokenLanguageDisplayName(code), Command::setLanguage, code));
        }
    }
    menu.append(RecorderMenuItem::divider());
    menu.append(RecorderMenuItem::submenu(QStringLiteral("More languages")));
    if (!recentLanguageCodes().isEmpty()) {
        menu.append(RecorderMenuItem::divider());
        menu.append(RecorderMenuItem::action(QStringLiteral("Clear recents"), Command::clearRecentLanguages));
    }
    return menu;
}

QList<RecorderMenuItem> MiniRecorderView::moreLanguagesMenu() const
{
    QList<RecorderMenuItem> menu;
    for (const WhisperLanguage& language : WhisperLanguages::all()) {
        menu.append(RecorderMenuItem::action(language.name, RecorderMenuItem::Command::setLanguage, language.code));
    }
    return menu;
}
