#include "Views/Screens/Settings/LanguageSettingsTabModel.h"

#include "Models/LanguageCycleSettings.h"
#include "Models/LanguageSelection.h"
#include "Models/WhisperLanguages.h"
#include "Services/AudioRecordingService.h"
#include "Utilities/DefaultsStore.h"

namespace {

bool isStoredLanguageKey(const QString& key)
{
    return key == QLatin1String(LanguageCycleSettings::transcriptionLanguageKey)
        || key == QLatin1String(LanguageCycleSettings::selectedLanguagesKey)
        || key == QLatin1String(LanguageCycleSettings::recentLanguagesKey);
}

QVariantMap languageChoice(const QString& code, const QString& name, const QStringList& selected)
{
    return {{QStringLiteral("code"), code},
            {QStringLiteral("name"), name},
            {QStringLiteral("isOn"), selected.contains(code)},
            {QStringLiteral("isDivider"), false}};
}

}

LanguageSettingsTabModel::LanguageSettingsTabModel(DefaultsStore& defaults, AudioRecordingService& recorder,
                                                   QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , recorder_(recorder)
{
    const StoredLanguages stored = StoredLanguages::read(defaults_);
    if (stored.selected.isEmpty()) {
        StoredLanguages seeded = stored;
        seeded.selected = stored.active;
        seeded.write(stored, defaults_);
    }
    connect(&defaults_, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (isStoredLanguageKey(key)) {
            emit languagesChanged();
        }
    });
    connect(&recorder_, &AudioRecordingService::availableDevicesChanged, this,
            &LanguageSettingsTabModel::devicesChanged);
    connect(&recorder_, &AudioRecordingService::selectedDeviceIdChanged, this,
            &LanguageSettingsTabModel::devicesChanged);
    recorder_.fetchAvailableDevices();
}

QStringList LanguageSettingsTabModel::selectedCodes() const
{
    return LanguageSelection::selectedLanguageCodes(StoredLanguages::read(defaults_));
}

QString LanguageSettingsTabModel::activeLanguageName() const
{
    return LanguageCycleSettings::displayName(LanguageCycleSettings::activeLanguage(defaults_));
}

QVariantList LanguageSettingsTabModel::activeChoices() const
{
    QVariantList choices;
    for (const QString& code : selectedCodes()) {
        choices.append(QVariantMap {{QStringLiteral("code"), code},
                                    {QStringLiteral("name"), LanguageCycleSettings::displayName(code)}});
    }
    return choices;
}

QString LanguageSettingsTabModel::selectionLabel() const
{
    return QStringLiteral("%1 selected").arg(selectedCodes().size());
}

QVariantList LanguageSettingsTabModel::selectionChoices() const
{
    const QStringList selected = selectedCodes();
    QVariantList choices {languageChoice(QString::fromLatin1(LanguageCycleSettings::automaticLanguage),
                                         QStringLiteral("Auto-detect"), selected),
                          QVariantMap {{QStringLiteral("name"), QString()}, {QStringLiteral("isDivider"), true}}};
    for (const WhisperLanguage& language : WhisperLanguages::all()) {
        choices.append(languageChoice(language.code, language.name, selected));
    }
    return choices;
}

QString LanguageSettingsTabModel::selectedNames() const
{
    QStringList names;
    for (const QString& code : selectedCodes()) {
        names.append(LanguageCycleSettings::displayName(code));
    }
    return names.join(QStringLiteral("  ·  "));
}

QString LanguageSettingsTabModel::switchingSentence() const
{
    return selectedCodes().size() < 2
        ? QStringLiteral("Choose two or more to switch between them with two taps of the dictation key.")
        : QStringLiteral("With Hold, tap the dictation key twice to switch to the next language.");
}

QVariantList LanguageSettingsTabModel::devices() const
{
    QVariantList rows;
    for (const AudioInputDevice& device : recorder_.availableDevices()) {
        rows.append(QVariantMap {{QStringLiteral("id"), device.uniqueID},
                                 {QStringLiteral("name"), device.localizedName},
                                 {QStringLiteral("isSelected"), recorder_.selectedDeviceId() == device.uniqueID}});
    }
    return rows;
}

void LanguageSettingsTabModel::selectActiveLanguage(const QString& code)
{
    const StoredLanguages before = StoredLanguages::read(defaults_);
    LanguageSelection::selectActiveLanguage(before, code).write(before, defaults_);
}

void LanguageSettingsTabModel::toggleLanguageSelection(const QString& code)
{
    const StoredLanguages before = StoredLanguages::read(defaults_);
    LanguageSelection::toggleLanguageSelection(before, code).write(before, defaults_);
}

void LanguageSettingsTabModel::selectDevice(const QString& id)
{
    recorder_.setSelectedDeviceId(id);
}

void LanguageSettingsTabModel::refreshDevices()
{
    recorder_.fetchAvailableDevices();
}
