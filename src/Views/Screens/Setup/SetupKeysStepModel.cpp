#include "Views/Screens/Setup/SetupKeysStepModel.h"

#include "Models/HotkeyOption.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Screens/Setup/SetupGuideModel.h"
#include "Views/Screens/Setup/SetupKeyReference.h"

SetupKeysStepModel::Notes SetupKeysStepModel::notes(const SetupKeyGuide& keys, bool isFirstRun)
{
    return {isFirstRun && keys.writingMode == SetupChoices::WritingMode::dictationOnly,
            !keys.switchesLanguage() && keys.spokenLanguages().size() >= 2};
}

SetupKeysStepModel::SetupKeysStepModel(SetupGuideModel& guide, DefaultsStore& defaults, QObject* parent)
    : QObject(parent)
    , guide_(guide)
    , defaults_(defaults)
{
    for (const auto change : {&SetupGuideModel::settingsChanged, &SetupGuideModel::languagesChanged,
                              &SetupGuideModel::choicesChanged, &SetupGuideModel::stepChanged}) {
        connect(&guide_, change, this, &SetupKeysStepModel::changed);
    }
}

QStringList SetupKeysStepModel::hotkeyNames() const
{
    return HotkeySettings::displayNames(guide_.keyGuide().key);
}

int SetupKeysStepModel::hotkeyIndex() const
{
    return HotkeySettings::currentIndex(guide_.keyGuide().key);
}

int SetupKeysStepModel::recordingMode() const
{
    return guide_.keyGuide().holdsToRecord ? 0 : 1;
}

QString SetupKeysStepModel::modeSentence() const
{
    return guide_.keyGuide().holdsToRecord ? QStringLiteral("Hold it while you speak, and let go when you are done.")
                                           : QStringLiteral("Press it to start dictating, and press it again to stop.");
}

bool SetupKeysStepModel::showsFnAdvice() const
{
    return guide_.keyGuide().key == HotkeyOption::fn;
}

QVariantList SetupKeysStepModel::reference() const
{
    return SetupKeyReference::sections(guide_.keyGuide());
}

bool SetupKeysStepModel::showsWritingHelpNote() const
{
    return notes(guide_.keyGuide(), guide_.mode() == SetupGuideModel::Mode::firstRun).writingHelp;
}

bool SetupKeysStepModel::showsLanguageNote() const
{
    return notes(guide_.keyGuide(), guide_.mode() == SetupGuideModel::Mode::firstRun).language;
}

void SetupKeysStepModel::chooseHotkey(int index)
{
    HotkeySettings::chooseHotkey(defaults_, index);
}

void SetupKeysStepModel::chooseRecordingMode(int mode)
{
    HotkeySettings::chooseRecordingMode(defaults_, mode);
}
