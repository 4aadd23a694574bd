#include "Views/Screens/Setup/SetupWritingStepModel.h"

#include "Views/Screens/Setup/SetupGuideModel.h"

#include <QVariantMap>

std::vector<SetupWritingStepModel::Option> SetupWritingStepModel::options(HotkeyOption key,
                                                                          SetupChoices::WritingMode chosen)
{
    using Mode = SetupChoices::WritingMode;
    const QString keyName = displayName(key);
    std::vector<Option> result {
        {Mode::dictationOnly, QStringLiteral("Dictation"),
         QStringLiteral("Hold %1 and speak, and the text appears where your cursor is. Typing works as it always has.")
             .arg(keyName),
         QString()},
        {Mode::draftsWhenAsked, QStringLiteral("Dictation, and drafts when you ask"),
         QStringLiteral("Tap %1 three times and Tarvik drafts the reply or the rest of what you started, or rewrites "
                        "the text you selected. Nothing is sent until you ask.")
             .arg(keyName),
         QStringLiteral("Suggested")},
        {Mode::suggestionsAsYouType, QStringLiteral("Dictation, drafts, and suggestions as you type"),
         QStringLiteral("Tarvik also offers the rest of your message beside the cursor when you pause. Press Tab to "
                        "take it, or keep typing and it gets out of the way."),
         QString()},
    };
    for (Option& option : result) {
        option.isSelected = option.mode == chosen;
    }
    return result;
}

SetupWritingStepModel::SetupWritingStepModel(SetupGuideModel& guide, QObject* parent)
    : QObject(parent)
    , guide_(guide)
{
    // The key name changes with the stored dictation key, announced as a settings change.
    for (const auto change : {&SetupGuideModel::settingsChanged, &SetupGuideModel::choicesChanged}) {
        connect(&guide_, change, this, &SetupWritingStepModel::changed);
    }
}

QVariantList SetupWritingStepModel::options() const
{
    QVariantList rows;
    for (const Option& option : options(guide_.keyGuide().key, guide_.choices().writingMode)) {
        rows.append(QVariantMap {{QStringLiteral("title"), option.title},
                                 {QStringLiteral("detail"), option.detail},
                                 {QStringLiteral("badge"), option.badge},
                                 {QStringLiteral("isSelected"), option.isSelected}});
    }
    return rows;
}

void SetupWritingStepModel::choose(int index)
{
    if (index < 0 || index >= static_cast<int>(allSetupWritingModes.size())) {
        return;
    }
    guide_.setWritingMode(allSetupWritingModes[index]);
}
