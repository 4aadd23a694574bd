#include "Views/Screens/Settings/ShortcutsSettingsTabModel.h"

#include "Models/HotkeyOption.h"
#include "Models/SetupKeyGuide.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"
#include "Views/Screens/Setup/SetupKeyReference.h"

ShortcutsSettingsTabModel::ShortcutsSettingsTabModel(RewritingSettingsModel& settings, DefaultsStore& defaults,
                                                     QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , defaults_(defaults)
{
    // The key, its mode, the languages and the draft shortcut all live in the defaults store.
    connect(&defaults_, &DefaultsStore::valueChanged, this, &ShortcutsSettingsTabModel::changed);
    connect(&settings_, &RewritingSettingsModel::companionPublished, this, &ShortcutsSettingsTabModel::changed);
}

QStringList ShortcutsSettingsTabModel::hotkeyNames() const
{
    return HotkeySettings::displayNames(HotkeySettings::current(defaults_));
}

int ShortcutsSettingsTabModel::hotkeyIndex() const
{
    return HotkeySettings::currentIndex(HotkeySettings::current(defaults_));
}

int ShortcutsSettingsTabModel::recordingMode() const
{
    return HotkeySettings::isHoldMode(defaults_) ? 0 : 1;
}

QString ShortcutsSettingsTabModel::modeSentence() const
{
    return HotkeySettings::isHoldMode(defaults_)
        ? QStringLiteral("Hold the dictation key while you speak, and let go when you are done.")
        : QStringLiteral("Press the dictation key to start dictating, and press it again to stop.");
}

bool ShortcutsSettingsTabModel::showsFnAdvice() const
{
    return HotkeySettings::current(defaults_) == HotkeyOption::fn;
}

QVariantList ShortcutsSettingsTabModel::reference() const
{
    return SetupKeyReference::sections(SetupKeyGuide::current(settings_.companion(), defaults_));
}

void ShortcutsSettingsTabModel::chooseHotkey(int index)
{
    HotkeySettings::chooseHotkey(defaults_, index);
}

void ShortcutsSettingsTabModel::chooseRecordingMode(int mode)
{
    HotkeySettings::chooseRecordingMode(defaults_, mode);
}
