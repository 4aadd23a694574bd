#pragma once

#include "Services/PermissionMonitor.h"
#include "Views/Screens/Knowledge/KnowledgeBackupSectionModel.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class AppNavigator;
class KnowledgeBackupSource;
class KnowledgeLearningService;
class KnowledgeStore;
class LearningStore;
class RewritingSettingsModel;

// The Knowledge page's Overview tab: how much was learned (cards that open the other tabs), where
// Tarvik learns from with the switch for learning from edits and the consent that lets a cloud
// rewriting provider use the notes, how knowledge learning is doing, the weekly fixes after
// pasting, the backup of the knowledge (its own section model, made with the tab), and the reset
// of what was learned from edits. Keeps no copy of what it shows: every value is read again from
// the stores, the learning service and the settings model when one of them publishes a change,
// and every change but the backup's goes through the settings model. Its own state is whether the
// consent alert or the reset question is open, both closed with each new tab. The status card's
// dates are worded against the clock each time they are read, which the tab does again every
// minute. Main thread only.
//
// Each card is a map: "tab" (the raw value of the tab it opens), "title", "icon", "value" (the
// count in the user's locale), "unit", "detail" and "hint". Each status line is a map: "text",
// "busy". Each trend point is a map: "week" (weeks since the first point's), "misheard",
// "style"; each week mark a map: "week", "label".
class KnowledgeOverviewTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Knowledge page makes its Overview tab's view model.")
    Q_PROPERTY(QVariantList cards READ cards NOTIFY contentsChanged)

    Q_PROPERTY(bool learningEnabled READ learningEnabled WRITE setLearningEnabled NOTIFY settingsChanged)
    Q_PROPERTY(QString editsDescription READ editsDescription NOTIFY settingsChanged)
    Q_PROPERTY(QString defaultDescription READ defaultDescription NOTIFY settingsChanged)
    Q_PROPERTY(bool showsAccessibilityNotice READ showsAccessibilityNotice NOTIFY settingsChanged)
    // Why "Turn On Accessibility" did not; empty unless the last try failed.
    Q_PROPERTY(QString accessibilityFailure READ accessibilityFailure NOTIFY accessibilityFailureChanged)
    Q_PROPERTY(QString dictationDescription READ dictationDescription NOTIFY settingsChanged)
    Q_PROPERTY(bool showsConsentSwitch READ showsConsentSwitch NOTIFY settingsChanged)
    Q_PROPERTY(QString consentSwitchLabel READ consentSwitchLabel NOTIFY settingsChanged)
    // Turning it on only asks; turning it off withdraws at once.
    Q_PROPERTY(bool knowledgeAllowed READ knowledgeAllowed WRITE setKnowledgeAllowed NOTIFY settingsChanged)
    Q_PROPERTY(bool asksConsent READ asksConsent NOTIFY asksConsentChanged)
    Q_PROPERTY(QString consentTitle READ consentTitle NOTIFY settingsChanged)
    Q_PROPERTY(QString consentMessage READ consentMessage NOTIFY settingsChanged)
    Q_PROPERTY(QString typingDescription READ typingDescription NOTIFY settingsChanged)

    Q_PROPERTY(bool showsStatus READ showsStatus NOTIFY statusChanged)
    Q_PROPERTY(QVariantList learningLines READ learningLines NOTIFY statusChanged)
    Q_PROPERTY(QVariantList checkingLines READ checkingLines NOTIFY statusChanged)

    Q_PROPERTY(bool showsTrend READ showsTrend NOTIFY trendChanged)
    Q_PROPERTY(QString latestFigure READ latestFigure NOTIFY trendChanged)
    Q_PROPERTY(QVariantList trendPoints READ trendPoints NOTIFY trendChanged)
    Q_PROPERTY(QVariantList trendMarks READ trendMarks NOTIFY trendChanged)

    Q_PROPERTY(KnowledgeBackupSectionModel* backupSection READ backupSection CONSTANT)

    Q_PROPERTY(bool offersUseDefault READ offersUseDefault NOTIFY settingsChanged)
    Q_PROPERTY(bool canReset READ canReset NOTIFY contentsChanged)
    Q_PROPERTY(bool asksToReset READ asksToReset WRITE setAsksToReset NOTIFY asksToResetChanged)

public:
    using Clock = std::function<QDateTime()>;

    struct Collaborators {
        LearningStore& learning;
        KnowledgeStore& knowledge;
        KnowledgeLearningService& learner;
        RewritingSettingsModel& settings;
        AppNavigator& navigator;
        KnowledgeBackupSource& backup;
        Clock clock = &QDateTime::currentDateTime;
        // Asks the desktop to turn its accessibility support on without waiting; `answered` learns
        // whether it took, unless `context` is gone by then.
        std::function<void(QObject* context, std::function<void(bool)> answered)> turnOnAccessibility =
            [](QObject* context, std::function<void(bool)> answered) {
                PermissionMonitor::shared().enableAccessibility(context, std::move(answered));
            };
    };

    explicit KnowledgeOverviewTabModel(Collaborators collaborators, QObject* parent = nullptr);

    QVariantList cards() const;

    bool learningEnabled() const;
    // Recorded as the user's explicit choice, even when it equals the default.
    void setLearningEnabled(bool enabled);
    QString editsDescription() const;
    QString defaultDescription() const;
    // While learning from edits is on and Tarvik cannot see the user's edits.
    bool showsAccessibilityNotice() const;
    QString accessibilityFailure() const { return accessibilityFailure_; }
    QString dictationDescription() const;
    // While learning is on and rewriting goes to a cloud provider.
    bool showsConsentSwitch() const;
    QString consentSwitchLabel() const;
    bool knowledgeAllowed() const;
    void setKnowledgeAllowed(bool allowed);
    bool asksConsent() const { return asksConsent_; }
    QString consentTitle() const;
    QString consentMessage() const;
    QString typingDescription() const;

    // Once knowledge learning has run or checked, or while it works or a message waits.
    bool showsStatus() const;
    QVariantList learningLines() const;
    QVariantList checkingLines() const;
    // The status card is worded again, for the time it is now.
    Q_INVOKABLE void rewordStatus();

    // From two weeks with enough words in the last twelve.
    bool showsTrend() const;
    // "4.0 misheard": the latest week's misheard words per 100.
    QString latestFigure() const;
    QVariantList trendPoints() const;
    // Every week from the first point's to the last one's.
    QVariantList trendMarks() const;

    KnowledgeBackupSectionModel* backupSection() { return &backupSection_; }

    // While the user's own choice of learning from edits is stored.
    bool offersUseDefault() const;
    // Something was learned from edits.
    bool canReset() const;
    bool asksToReset() const { return asksToReset_; }
    void setAsksToReset(bool asks);

    // A tab by its raw value.
    Q_INVOKABLE void openTab(const QString& tab);
    Q_INVOKABLE void turnOnAccessibility();
    // "Allow" in the consent alert: the grant is recorded for the current destination.
    Q_INVOKABLE void allowKnowledge();
    // "Not now", or the alert closed otherwise: nothing is stored.
    Q_INVOKABLE void declineKnowledge();
    Q_INVOKABLE void openWriting();
    // Learning from edits follows whether a rewriting model is selected again.
    Q_INVOKABLE void useDefault();
    // The user confirmed the question: what was learned from edits is forgotten.
    Q_INVOKABLE void reset();

signals:
    void contentsChanged();
    void settingsChanged();
    void statusChanged();
    void trendChanged();
    void asksConsentChanged();
    void asksToResetChanged();
    void accessibilityFailureChanged();

private:
    Collaborators services_;
    bool asksConsent_ = false;
    bool asksToReset_ = false;
    QString accessibilityFailure_;
    KnowledgeBackupSectionModel backupSection_;
};
