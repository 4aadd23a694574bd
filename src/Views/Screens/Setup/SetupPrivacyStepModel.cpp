#include "Views/Screens/Setup/SetupPrivacyStepModel.h"

#include "Models/LLMPostProcessingConfiguration.h"
#include "Platform/Desktop/DesktopApps.h"
#include "Views/Components/SetupConsentText.h"
#include "Views/Components/SetupPrivacyCards.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"
#include "Views/Screens/Settings/ExcludedAppPickerModel.h"
#include "Views/Screens/Settings/HistoryRetentionSectionModel.h"
#include "Views/Screens/Setup/SetupGuideModel.h"

#include <QVariantMap>
#include <algorithm>
#include <array>

namespace {

struct PrivacyRow {
    const char* title;
    const char* detail;
};

constexpr std::array<PrivacyRow, 3> readingTexts {{
    {"Only the field you are writing in", "Drafts and rewriting see only what you dictate or select."},
    {"The text around the cursor",
     "Also nearby text, such as the conversation you are answering and who it is to. None of it is saved to "
     "History."},
    {"Text around the cursor, and text on screen",
     "When an app shares little of its text, Tarvik reads the window in front from a picture, on this computer, "
     "and keeps neither."},
}};

struct LearningRow {
    bool fromDictation;
    bool fromWriting;
    PrivacyRow text;
};

constexpr std::array<LearningRow, 4> learningTexts {{
    {true,
     true,
     {"Your dictations and what you type",
      "Spellings, corrections, and style from your dictations, and notes from the messages you send. What you type "
      "is never saved."}},
    {true, false, {"Only your dictations", "Spellings, corrections, and style from how you finish each dictation."}},
    {false,
     true,
     {"Only what you type",
      "Notes about the people you write to, your work, and how you write, from the messages you send."}},
    {false, false, {"Nothing for now", "You can turn learning on later under Knowledge."}},
}};

QVariantMap privacyRow(const PrivacyRow& row, bool isChosen)
{
    return {{QStringLiteral("title"), QString::fromUtf8(row.title)},
            {QStringLiteral("detail"), QString::fromUtf8(row.detail)},
            {QStringLiteral("isChosen"), isChosen}};
}
}

SetupPrivacyStepModel::SetupPrivacyStepModel(SetupGuideModel& guide, HistoryService& history, DesktopApps& apps,
                                             QObject* parent)
    : QObject(parent)
    , guide_(guide)
    , apps_(apps)
    , retention_(
          new HistoryRetentionSectionModel(history, &QDateTime::currentDateTimeUtc, QTimeZone::systemTimeZone(), this))
    , appPicker_(new ExcludedAppPickerModel(guide.settings(), apps, this))
    // Settings that match no preset, decided on, are shown part by part at once.
    , startsWithDetails_(!guide.privacy() && guide.undecided().empty())
{
    for (const auto change :
         {&SetupGuideModel::settingsChanged, &SetupGuideModel::choicesChanged, &SetupGuideModel::undecidedChanged}) {
        connect(&guide_, change, this, &SetupPrivacyStepModel::changed);
    }
}

bool SetupPrivacyStepModel::isCloud() const
{
    return SetupPrivacyCards::cloud(guide_.settings().configuration(),
                                    guide_.settings().configuration().hasRewritingModel())
        .has_value();
}

QString SetupPrivacyStepModel::subtitle() const
{
    const LLMPostProcessingConfiguration& configuration = guide_.settings().configuration();
    if (!configuration.hasRewritingModel()) {
        return QStringLiteral("This decides what Tarvik reads while you write and what it learns from. Your audio "
                              "never leaves this computer, and nothing else does until you choose a model.");
    }
    if (!isCloud()) {
        return QStringLiteral("This decides what Tarvik reads while you write and what it learns from. Your model "
                              "runs on this computer, so all of it stays here.");
    }
    return QStringLiteral("This decides what Tarvik reads, what it learns from, and what ")
        + configuration.destinationDescription()
        + QStringLiteral(" may receive. Your audio never leaves this computer. Changing the model asks again.");
}

QVariantList SetupPrivacyStepModel::presets() const
{
    const LLMPostProcessingConfiguration& configuration = guide_.settings().configuration();
    return SetupPrivacyCards::forView(guide_.privacy(), configuration, configuration.hasRewritingModel(),
                                      guide_.choices().writingMode != SetupChoices::WritingMode::dictationOnly);
}

bool SetupPrivacyStepModel::isDecided() const
{
    return guide_.undecided().empty();
}

QString SetupPrivacyStepModel::detailsTitle() const
{
    return !guide_.privacy() && isDecided() ? QStringLiteral("Your own choices") : QStringLiteral("Choose each part");
}

QVariantList SetupPrivacyStepModel::readingRows() const
{
    const bool decided = !guide_.isUndecided(SetupDecision::reading);
    QVariantList rows;
    for (std::size_t index = 0; index < allSetupReadings.size(); ++index) {
        rows.append(privacyRow(readingTexts[index], decided && guide_.choices().reading == allSetupReadings[index]));
    }
    return rows;
}

QVariantList SetupPrivacyStepModel::learningRows() const
{
    const bool decided = !guide_.isUndecided(SetupDecision::learning);
    const SetupChoices& choices = guide_.choices();
    QVariantList rows;
    for (const LearningRow& row : learningTexts) {
        rows.append(privacyRow(row.text,
                               decided && choices.learnsFromDictation == row.fromDictation
                                   && choices.learnsFromWriting == row.fromWriting));
    }
    return rows;
}

bool SetupPrivacyStepModel::showsConsents() const
{
    return isCloud() && !guide_.neededConsents().empty();
}

QString SetupPrivacyStepModel::consentHeading() const
{
    return QStringLiteral("What %1 may receive").arg(displayName(guide_.settings().configuration().provider));
}

QVariantList SetupPrivacyStepModel::consents() const
{
    const std::vector<SetupConsent> missing = guide_.missingConsents();
    QVariantList rows;
    for (const SetupConsent consent : guide_.neededConsents()) {
        rows.append(QVariantMap {{QStringLiteral("consent"), toRaw(consent)},
                                 {QStringLiteral("title"), SetupConsentText::title(consent)},
                                 {QStringLiteral("detail"), SetupConsentText::sentence(consent)},
                                 {QStringLiteral("isOn"), std::ranges::find(missing, consent) == missing.end()}});
    }
    return rows;
}

QString SetupPrivacyStepModel::exclusionSummary() const
{
    QStringList names;
    for (const QString& id : guide_.settings().writingContext().excludedBundleIdentifiers) {
        if (const std::optional<DesktopApp> app = apps_.app(id)) {
            names.append(app->name);
        }
    }
    return names.isEmpty()
        ? QStringLiteral("Tarvik reads no app you leave out. Websites can be left out on the Writing page.")
        : QStringLiteral("Left out: ") + names.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void SetupPrivacyStepModel::choosePreset(const QString& preset)
{
    if (const std::optional<SetupPrivacy> privacy = fromRaw<SetupPrivacy>(preset)) {
        guide_.setPrivacy(*privacy);
    }
}

void SetupPrivacyStepModel::chooseReading(int index)
{
    if (index >= 0 && index < static_cast<int>(allSetupReadings.size())) {
        guide_.setReading(allSetupReadings[index]);
    }
}

void SetupPrivacyStepModel::chooseLearning(int index)
{
    if (index >= 0 && index < static_cast<int>(learningTexts.size())) {
        guide_.setLearning(learningTexts[index].fromDictation, learningTexts[index].fromWriting);
    }
}

void SetupPrivacyStepModel::setConsent(const QString& consent, bool on)
{
    if (const std::optional<SetupConsent> known = fromRaw<SetupConsent>(consent)) {
        on ? guide_.grant({*known}) : guide_.withdraw({*known});
    }
}
