#pragma once

#include "Models/ActiveApplicationTarget.h"
#include "Utilities/DeleteLater.h"
#include "Views/Components/PromptHistorySheetModel.h"
#include "Views/Screens/Rewriting/AppInstructionList.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class AppNavigator;
class DefaultsStore;
class PromptHistoryStore;

// The Rewriting page: the rewriting switch with what it will do, the model and the text near the
// cursor, the speed; the default instruction and the per-app instructions with their earlier
// versions; and the two clean-up switches that run on every dictation. Keeps no settings of its
// own: the rewriting settings are assigned on the settings model, the clean-up switches written
// to the defaults store, and both followed when another writer changes them. Its own state is
// the open sheet of earlier versions. Main thread only.
//
// While the stored rewriting settings are read-only the page disables the rewriting and
// instructions sections; the clean-up section works regardless.
class RewritingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the Rewriting page's view model.")
    // Each time the page comes into sight the connection state is refreshed.
    Q_PROPERTY(bool isShown READ isShown WRITE setShown NOTIFY isShownChanged)
    // For the notice of settings that could not be saved or read.
    Q_PROPERTY(RewritingSettingsModel* settings READ settings CONSTANT)
    Q_PROPERTY(bool settingsAreReadOnly READ settingsAreReadOnly NOTIFY changed)

    // Switching on a cloud destination that is not verified starts its test and leaves it off.
    Q_PROPERTY(bool rewritingEnabled READ rewritingEnabled WRITE setRewritingEnabled NOTIFY changed)
    Q_PROPERTY(bool canSwitchRewriting READ canSwitchRewriting NOTIFY changed)
    Q_PROPERTY(bool isVerifying READ isVerifying NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // Empty when there is none.
    Q_PROPERTY(QString verificationFailure READ verificationFailure NOTIFY changed)
    Q_PROPERTY(QString modelValue READ modelValue NOTIFY changed)
    Q_PROPERTY(QString modelAction READ modelAction NOTIFY changed)
    Q_PROPERTY(QString writingContextSummary READ writingContextSummary NOTIFY changed)
    Q_PROPERTY(bool showsSpeed READ showsSpeed NOTIFY changed)
    Q_PROPERTY(bool showsSpeedPicker READ showsSpeedPicker NOTIFY changed)
    Q_PROPERTY(QStringList speedNotes READ speedNotes NOTIFY changed)
    // The chosen mode's raw value; the modes are maps of "value" (raw value) and "title".
    Q_PROPERTY(QString speed READ speed WRITE setSpeed NOTIFY changed)
    Q_PROPERTY(QVariantList speedModes READ speedModes CONSTANT)

    // Written on every keystroke; the settings model saves a burst of them once.
    Q_PROPERTY(QString defaultInstruction READ defaultInstruction WRITE setDefaultInstruction NOTIFY changed)
    Q_PROPERTY(AppInstructionList* appInstructions READ appInstructions CONSTANT)
    Q_PROPERTY(QString appInstructionsCaption READ appInstructionsCaption NOTIFY lastAppChanged)
    // Empty before the first dictation.
    Q_PROPERTY(QString addAppTitle READ addAppTitle NOTIFY lastAppChanged)
    Q_PROPERTY(bool canAddApp READ canAddApp NOTIFY lastAppChanged)
    // Apps with kept instructions but no rule any more: maps of "revisionId", "name" and
    // "historyName" (the name as the sheet's title gives it).
    Q_PROPERTY(QVariantList savedInstructions READ savedInstructions NOTIFY savedInstructionsChanged)
    // Set while the sheet of an instruction's earlier versions is open.
    Q_PROPERTY(PromptHistorySheetModel* historySheet READ historySheet NOTIFY historySheetChanged)

    Q_PROPERTY(bool removesFillerWords READ removesFillerWords WRITE setRemovesFillerWords NOTIFY cleanupChanged)
    Q_PROPERTY(bool smartTrailingPunctuation READ smartTrailingPunctuation WRITE setSmartTrailingPunctuation NOTIFY
                   cleanupChanged)

public:
    struct Collaborators {
        RewritingSettingsModel& settings;
        PromptHistoryStore& promptHistory; // the earlier versions of the instructions
        // Where the clean-up switches and the last dictated app are kept.
        DefaultsStore& defaults;
        AppNavigator& navigator;
    };

    explicit RewritingViewModel(Collaborators collaborators, QObject* parent = nullptr);
    ~RewritingViewModel() override;

    bool isShown() const { return isShown_; }
    void setShown(bool isShown);
    RewritingSettingsModel* settings() const { return &settings_; }
    bool settingsAreReadOnly() const { return settings_.settingsAreReadOnly(); }

    bool rewritingEnabled() const { return settings_.isRewritingEnabled(); }
    void setRewritingEnabled(bool enabled);
    bool canSwitchRewriting() const;
    bool isVerifying() const { return settings_.isVerifyingRefinement(); }
    QString statusText() const;
    QString verificationFailure() const;
    QString modelValue() const;
    QString modelAction() const;
    QString writingContextSummary() const;
    bool showsSpeed() const { return settings_.configuration().isEnabled; }
    bool showsSpeedPicker() const;
    QStringList speedNotes() const;
    QString speed() const;
    // Any other text than a mode's raw value changes nothing.
    void setSpeed(const QString& raw);
    QVariantList speedModes() const;

    QString defaultInstruction() const { return settings_.configuration().defaultPrompt; }
    void setDefaultInstruction(const QString& text);
    AppInstructionList* appInstructions() const { return appInstructions_.get(); }
    QString appInstructionsCaption() const;
    QString addAppTitle() const;
    // Not when some rule already names the app, in any letter case or with blanks around it.
    bool canAddApp() const;
    QVariantList savedInstructions() const;
    PromptHistorySheetModel* historySheet() const { return historySheet_.get(); }

    bool removesFillerWords() const;
    void setRemovesFillerWords(bool on);
    bool smartTrailingPunctuation() const;
    void setSmartTrailingPunctuation(bool on);

    Q_INVOKABLE void openModels();
    Q_INVOKABLE void openPrivacySettings();
    Q_INVOKABLE void openDictionary();
    // A rule for the last dictated app, starting as the default instruction.
    Q_INVOKABLE void addLastApp();
    // Rules are named by their id; one no longer in the configuration changes nothing, nor does
    // a text or state the rule already has.
    Q_INVOKABLE void setRulePrompt(const QString& ruleId, const QString& text);
    Q_INVOKABLE void setRuleEnabled(const QString& ruleId, bool enabled);
    Q_INVOKABLE void removeRule(const QString& ruleId);
    Q_INVOKABLE void openDefaultHistory();
    Q_INVOKABLE void openRuleHistory(const QString& ruleId);
    // A saved instruction not in use, by its revision's id.
    Q_INVOKABLE void openSavedHistory(const QString& revisionId);
    Q_INVOKABLE void closeHistory();

signals:
    void isShownChanged();
    void changed();
    void lastAppChanged();
    void savedInstructionsChanged();
    void historySheetChanged();
    void cleanupChanged();

private:
    std::optional<ActiveApplicationTarget> lastApp() const;
    std::optional<size_t> ruleIndex(const QString& ruleId) const;
    void openHistory(const QString& title, const PromptRevisionTarget& target);
    void followDefaults(const QString& key);
    // One change, assigned as a whole configuration.
    template <typename Edit>
    void editConfiguration(Edit edit)
    {
        LLMPostProcessingConfiguration next = settings_.configuration();
        edit(next);
        settings_.setConfiguration(next);
    }

    RewritingSettingsModel& settings_;
    PromptHistoryStore& promptHistory_;
    DefaultsStore& defaults_;
    AppNavigator& navigator_;
    bool isShown_ = false;
    std::unique_ptr<AppInstructionList> appInstructions_;
    // Let go of while the sheet may still be reading it.
    std::unique_ptr<PromptHistorySheetModel, DeleteLater> historySheet_;
};
