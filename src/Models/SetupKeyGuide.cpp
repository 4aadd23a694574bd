#include "Models/SetupKeyGuide.h"

#include "Constants/ShortcutNames.h"
#include "Models/LanguageCycleSettings.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/EnglishList.h"

#include <QKeySequence>

namespace {

QStringList namesOf(const QStringList& codes)
{
    QStringList names;
    for (const QString& code : codes) {
        names.append(LanguageCycleSettings::displayName(code));
    }
    return names;
}
}

QString SetupKeyGuide::Line::id() const
{
    return key.value_or(QString()) + QLatin1Char('|') + gesture.value_or(QString());
}

SetupKeyGuide SetupKeyGuide::current(const WritingCompanionSettings& companion, const DefaultsStore& defaults)
{
    SetupKeyGuide guide;
    guide.key = HotkeySettings::current(defaults);
    guide.holdsToRecord = HotkeySettings::isHoldMode(defaults);
    guide.writingMode = SetupChoices::writingModeOf(companion);
    guide.languages =
        LanguageCycleSettings::selectedLanguageCodes(LanguageCycleSettings::activeLanguage(defaults), defaults);
    // The shortcut keeps its default until the user records another or clears it.
    guide.draftShortcut =
        printedShortcut(defaults.stringValue(QString::fromLatin1(ShortcutNames::writingDraft))
                            .value_or(QString::fromLatin1(ShortcutNames::writingDraftDefaultSequence)));
    return guide;
}

std::optional<QString> SetupKeyGuide::printedShortcut(const QString& portableText)
{
    const QKeySequence sequence(portableText, QKeySequence::PortableText);
    if (sequence.isEmpty()) {
        return std::nullopt;
    }
    return sequence.toString(QKeySequence::NativeText);
}

bool SetupKeyGuide::drafts() const
{
    return writingMode != SetupChoices::WritingMode::dictationOnly;
}

QStringList SetupKeyGuide::spokenLanguages() const
{
    QStringList spoken = languages;
    spoken.removeAll(QString::fromLatin1(LanguageCycleSettings::automaticLanguage));
    return spoken;
}

bool SetupKeyGuide::switchesLanguage() const
{
    return holdsToRecord && spokenLanguages().size() >= 2;
}

SetupKeyGuide::Line SetupKeyGuide::languageSwitchLine() const
{
    const QStringList names = namesOf(spokenLanguages());
    QString detail = names.size() == 2
        ? QStringLiteral("Switches between %1 and %2.").arg(names[0], names[1])
        : QStringLiteral("Moves to the next language, in this order: %1.").arg(names.join(QStringLiteral(", ")));
    detail += QStringLiteral(" Tarvik shows the new language for a moment.");
    return {displayName(key), QStringLiteral("Tap twice"), detail};
}

std::vector<SetupKeyGuide::Section> SetupKeyGuide::sections() const
{
    const QString keyName = displayName(key);
    Section keySection {QStringLiteral("The dictation key"), {}};
    if (holdsToRecord) {
        keySection.lines.push_back(
            {keyName, QStringLiteral("Hold"),
             drafts() ? QStringLiteral("Dictates while you hold it. Recording starts a quarter of a second after you "
                                       "press, so a quick tap never records. Let go, and the text goes where your "
                                       "cursor is.")
                      : QStringLiteral("Dictates while you hold it. Let go, and the text goes where your cursor is.")});
        if (switchesLanguage()) {
            keySection.lines.push_back(languageSwitchLine());
        }
    } else {
        keySection.lines.push_back(
            {keyName, QStringLiteral("Press"),
             drafts() ? QStringLiteral("Starts dictation a moment after you press, once it is clear you are not "
                                       "tapping three times. Press it again to finish, and the text goes where your "
                                       "cursor is.")
                      : QStringLiteral("Starts dictation. Press it again to finish, and the text goes where your "
                                       "cursor is.")});
    }
    if (drafts()) {
        QString detail = QStringLiteral("In a text field, drafts the reply, or the rest of what you started. With text "
                                        "selected, it rewrites the selection.");
        if (draftShortcut) {
            detail += QStringLiteral(" Pressing %1 does the same.").arg(*draftShortcut);
        }
        keySection.lines.push_back({keyName, QStringLiteral("Tap three times"), detail});
    }
    if (writingMode == SetupChoices::WritingMode::suggestionsAsYouType) {
        keySection.lines.push_back({std::nullopt, QStringLiteral("Pause while typing"),
                                    QStringLiteral("Tarvik offers the rest of your message beside the cursor.")});
    }
    std::vector<Section> result {keySection};
    if (drafts()) {
        result.push_back(
            {QStringLiteral("While a draft is showing"),
             {
                 {QStringLiteral("Tab"), std::nullopt, QStringLiteral("Puts the whole draft in place.")},
                 {QStringLiteral("Ctrl+\u2192"), std::nullopt, QStringLiteral("Takes one sentence of it.")},
                 {QStringLiteral("Ctrl+\u2193"), std::nullopt, QStringLiteral("Takes one paragraph of it.")},
                 {QStringLiteral("Esc"), std::nullopt,
                  QStringLiteral("Dismisses it. Other keys reach the app as usual.")},
             }});
    }
    return result;
}

QString SetupKeyGuide::summary() const
{
    const QString keyName = displayName(key);
    QStringList parts {holdsToRecord ? QStringLiteral("hold %1 to dictate").arg(keyName)
                                     : QStringLiteral("press %1 to start and stop dictation").arg(keyName)};
    if (drafts()) {
        parts.append(QStringLiteral("tap it three times for a draft"));
    }
    if (switchesLanguage()) {
        parts.append(QStringLiteral("tap it twice to switch language"));
    }
    QString sentence = EnglishList::joined(parts);
    if (!sentence.isEmpty()) {
        sentence[0] = sentence[0].toUpper();
    }
    return sentence + QLatin1Char('.');
}
