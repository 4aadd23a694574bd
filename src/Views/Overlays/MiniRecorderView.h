#pragma once

#include "Models/DictationTarget.h"
#include "Models/InterfaceSurface.h"
#include "Models/WritingContextSnapshot.h"
#include "Services/AudioRecordingService.h"
#include "Views/Overlays/PillTextMeasure.h"
#include "Views/Overlays/RecorderChip.h"
#include "Views/Overlays/RecorderMenuItem.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class DefaultsStore;
namespace PillGeometry {
struct Measures;
}
class TranscriptionManager;
struct DictationRecord;

// The state of the recorder pill, the floating capsule that shows whether Tarvik is idle,
// recording, loading a speech model, processing a recording or announcing a language change,
// and its setting controls: the mode, microphone and language chips and the speech-model menu.
//
//     MiniRecorderView pill(onCommit, onCancel);
//     pill.displayPhase();                                   // what the view draws now
//     pill.trigger(pill.languageMenu().at(0));               // the user chose "Auto-detect"
//
// The settings it shows (mode, language, recent languages, speech model, theme) are read from
// the defaults store at each use and never cached; a change of a key by anyone emits that
// setting's change signal. Main thread only: the two asynchronous controls (switching the
// microphone, preloading a chosen model) give the thread up only while they wait.
class MiniRecorderView : public QObject {
    Q_OBJECT
    Q_PROPERTY(AudioRecordingService* audioRecorder READ audioRecorder CONSTANT)
    Q_PROPERTY(bool isListening READ isListening WRITE setIsListening NOTIFY isListeningChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing WRITE setIsProcessing NOTIFY isProcessingChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage WRITE setStatusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(bool isWarmingUp READ isWarmingUp WRITE setIsWarmingUp NOTIFY isWarmingUpChanged)
    Q_PROPERTY(bool showAccessibilityWarning READ showAccessibilityWarning WRITE setShowAccessibilityWarning NOTIFY
                   showAccessibilityWarningChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(RecorderPhase displayPhase READ displayPhase NOTIFY displayPhaseChanged)

    Q_PROPERTY(QString selectedModel READ selectedModel NOTIFY selectedModelChanged)
    Q_PROPERTY(int recordingMode READ recordingMode NOTIFY recordingModeChanged)
    Q_PROPERTY(QString transcriptionLanguage READ transcriptionLanguage NOTIFY languageSettingsChanged)
    Q_PROPERTY(QString recentLanguagesString READ recentLanguagesString NOTIFY languageSettingsChanged)

    Q_PROPERTY(QString languageFeedbackName READ languageFeedbackName NOTIFY languageFeedbackNameChanged)
    Q_PROPERTY(RecorderChip languageChip READ languageChip NOTIFY languageSettingsChanged)
    Q_PROPERTY(QList<RecorderMenuItem> languageMenu READ languageMenu NOTIFY languageSettingsChanged)
    Q_PROPERTY(QList<RecorderMenuItem> moreLanguagesMenu READ moreLanguagesMenu CONSTANT)
    Q_PROPERTY(RecorderChip modeChip READ modeChip NOTIFY recordingModeChanged)
    Q_PROPERTY(QList<RecorderMenuItem> modeMenu READ modeMenu NOTIFY recordingModeChanged)
    Q_PROPERTY(RecorderChip micChip READ micChip NOTIFY inputDevicesChanged)
    Q_PROPERTY(QList<RecorderMenuItem> micMenu READ micMenu NOTIFY inputDevicesChanged)
    Q_PROPERTY(QList<RecorderMenuItem> modelSelectionMenu READ modelSelectionMenu NOTIFY modelSelectionMenuChanged)

    // The picture: the frame of the displayed phase and the idle pill's background.
    Q_PROPERTY(double pillWidth READ pillWidth NOTIFY measuresChanged)
    Q_PROPERTY(double pillHeight READ pillHeight NOTIFY measuresChanged)
    // The lines of the status the pill is tall for, and the height of each.
    Q_PROPERTY(int statusLineCount READ statusLineCount NOTIFY measuresChanged)
    Q_PROPERTY(double statusLineHeight READ statusLineHeight CONSTANT)
    Q_PROPERTY(double cornerRadius READ cornerRadius NOTIFY measuresChanged)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity NOTIFY measuresChanged)
    Q_PROPERTY(double shadowRadius READ shadowRadius NOTIFY measuresChanged)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY NOTIFY measuresChanged)

public:
    // The displayed phase, never stored: `displayPhase` derives it from the state each time.
    enum class RecorderPhase {
        idle,
        languageChanged,
        warming,
        processing,
        recording,
    };
    Q_ENUM(RecorderPhase)

    // The final text of a dictation, the notice to show when its rewrite fell back, and its
    // record when learning may follow it.
    using CommitHandler = std::function<void(const QString& text, const std::optional<QString>& refinementFallback,
                                             const std::optional<DictationRecord>& record)>;
    using CancelHandler = std::function<void()>;

    static constexpr const char* hasShownAccessibilityWarningKey = "hasShownAccessibilityWarning";
    static inline const QStringList quickLanguageDefaults {"en", "es", "fr", "de", "hi", "pt", "ja", "zh"};

    // Over the app's defaults store, recorder and transcription manager.
    MiniRecorderView(CommitHandler onCommit, CancelHandler onCancel, QObject* parent = nullptr);
    // The collaborators outlive the pill.
    MiniRecorderView(DefaultsStore& defaults, AudioRecordingService& audioRecorder,
                     TranscriptionManager& transcriptionManager, CommitHandler onCommit, CancelHandler onCancel,
                     QObject* parent = nullptr);

    AudioRecordingService* audioRecorder() const { return &audioRecorder_; }
    TranscriptionManager& transcriptionManager() const { return transcriptionManager_; }
    const CommitHandler& onCommit() const { return onCommit_; }
    const CancelHandler& onCancel() const { return onCancel_; }

    // View state, starting from its initial values when the pill is made.
    bool isListening() const { return isListening_; }
    void setIsListening(bool isListening);
    bool isProcessing() const { return isProcessing_; }
    void setIsProcessing(bool isProcessing);
    QString statusMessage() const { return statusMessage_; }
    void setStatusMessage(const QString& message);
    bool isWarmingUp() const { return isWarmingUp_; }
    void setIsWarmingUp(bool isWarmingUp);
    // The language announced by the language-changed phase; none while nothing is announced.
    const std::optional<QString>& languageFeedbackCode() const { return languageFeedbackCode_; }
    void setLanguageFeedbackCode(const std::optional<QString>& code);

    // The current dictation: its target, writing context, language and kind of field.
    std::optional<QString> targetApplicationBundleIdentifier;
    std::optional<DictationTarget> target;
    std::optional<WritingContextSnapshot> writingContext;
    // The transcription language fixed when the current recording started.
    std::optional<QString> sessionTranscriptionLanguage;
    std::optional<InterfaceSurface> learningSurface;
    // Field-kind detection found no kind of field: the dictation gets no record to learn from.
    bool learningBlocked = false;
    // Escape was pressed while the recording was processed: stored in the history, not pasted.
    bool cancelCommit = false;

    bool showAccessibilityWarning() const { return showAccessibilityWarning_; }
    void setShowAccessibilityWarning(bool show);
    // True while the pointer is over the pill during a recording; nothing resets it when the
    // recording ends.
    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded);

    RecorderPhase displayPhase() const;

    // Settings, read from the defaults store at each use.
    QString selectedModel() const;
    int recordingMode() const;
    bool hasShownAccessibilityWarning() const;
    void setHasShownAccessibilityWarning(bool shown);
    QString transcriptionLanguage() const;
    QString recentLanguagesString() const;
    void setRecentLanguagesString(const QString& codes);

    // Languages.
    QStringList recentLanguageCodes() const;
    // At most six codes of the language table: the current language, then the recent ones,
    // then the defaults; never "auto".
    QStringList quickLanguageCodes() const;
    QString currentLanguageShort() const;
    QString spokenLanguageHelpText() const;
    // The table's name; "Auto-detect" for "auto"; any other code unchanged.
    Q_INVOKABLE QString spokenLanguageDisplayName(const QString& code) const;
    void setLanguage(const QString& code);
    void updateRecentLanguages(const QString& code);
    QString languageFeedbackName() const;
    RecorderChip languageChip() const;
    QList<RecorderMenuItem> languageMenu() const;
    QList<RecorderMenuItem> moreLanguagesMenu() const;

    // Recording mode.
    RecorderChip modeChip() const;
    QList<RecorderMenuItem> modeMenu() const;

    // Microphone.
    QString currentInputDeviceName() const;
    QString shortDeviceName() const;
    QString inputDeviceHelpText() const;
    RecorderChip micChip() const;
    QList<RecorderMenuItem> micMenu() const;
    // Switches to the input with this identifier; during a recording the audio so far is
    // dropped and a new recording starts on the new input. Ends when the switch has.
    QCoro::Task<> selectAudioDevice(QString uniqueId);

    // Speech models.
    QList<RecorderMenuItem> modelSelectionMenu() const;
    // Stores the choice and, when it changed, preloads it while the pill shows it warming. Ends
    // when that load has, successfully or not.
    QCoro::Task<> selectModel(QString variant);

    // Carries out what a menu item says; items without a command do nothing.
    Q_INVOKABLE void trigger(const RecorderMenuItem& item);

    // The picture.
    double pillWidth() const;
    double pillHeight() const;
    int statusLineCount() const;
    static double statusLineHeight();
    double cornerRadius() const;
    double shadowOpacity() const;
    double shadowRadius() const;
    double shadowOffsetY() const;
    // Measures the fitted widths; the pill label font's metrics unless a test gives its own.
    void setTextMeasure(PillTextMeasure measure);
    // When the current recording started; set when `isListening` becomes true.
    const std::optional<QDateTime>& recordingStart() const { return recordingStart_; }
    // The elapsed time of the recording now, as the pill shows it.
    Q_INVOKABLE QString elapsedString() const;
    // The live wave's bars for a drawing area, from the recorder's newest samples.
    Q_INVOKABLE QVariantList waveBars(double width, double height) const;
    // The three points of a menu chevron in a frame.
    Q_INVOKABLE QVariantList chevronPoints(double width, double height, bool pointsUp) const;

signals:
    void isListeningChanged();
    void isProcessingChanged();
    void statusMessageChanged();
    void isWarmingUpChanged();
    void showAccessibilityWarningChanged();
    void expandedChanged();
    void displayPhaseChanged();
    void selectedModelChanged();
    void recordingModeChanged();
    void languageSettingsChanged();
    void languageFeedbackNameChanged();
    void inputDevicesChanged();
    void modelSelectionMenuChanged();
    void measuresChanged();

private:
    void handleDefaultsChange(const QString& key);
    void updateDisplayPhase();
    PillTextMeasure labelMeasure() const;
    PillGeometry::Measures currentMeasures() const;
    QCoro::Task<> preloadModel(QString variant);

    DefaultsStore& defaults_;
    AudioRecordingService& audioRecorder_;
    TranscriptionManager& transcriptionManager_;
    CommitHandler onCommit_;
    CancelHandler onCancel_;

    bool isListening_ = false;
    bool isProcessing_ = false;
    QString statusMessage_ = QStringLiteral("Transcribing...");
    bool isWarmingUp_ = false;
    std::optional<QString> languageFeedbackCode_;
    bool showAccessibilityWarning_ = false;
    bool expanded_ = false;
    RecorderPhase shownPhase_ = RecorderPhase::idle;
    std::optional<QDateTime> recordingStart_;
    PillTextMeasure textMeasure_;
};
