#pragma once

#include "Models/WritingFollowPolicy.h"
#include "Services/Companion/CompanionFieldObserver.h"
#include "Services/Companion/NoDraft.h"
#include "Services/Companion/WritingAcceptedSpan.h"
#include "Services/Companion/WritingSuggestionPanelKey.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/Fields/ScreenDraftChoice.h"
#include "Services/Knowledge/SuggestionOutcome.h"
#include "Services/LanguageModelSettings.h"
#include "Services/Observation/WritingLook.h"
#include "Utilities/Scheduler.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QUuid>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class CompanionKnowledge;
class DraftShortcutRegistrar;
class KnowledgeIndex;
class KnowledgeStore;
class SuggestionDisplay;
class SuggestionTally;
class WritingNoticeDisplay;

// The writing companion's one state object. Field observation hands it every reading of the
// focused field; from these, the settings and the user's keys it keeps the follow policy, the
// latest usable reading, the one suggestion request in flight, the suggestion on screen and late
// replies held for their fields.
//
//     auto& companion = WritingCompanionService::shared();
//     companion.settingsChanged();   // at launch and after every saved settings change
//     companion.dictationStarted();  // no suggestion while the user dictates
//
// Main thread only. Requests are tasks on the main thread that hold the service by QPointer and
// test their cancel token after every resume. Durations run on a monotonic clock, dates on the
// wall clock; both, and the timers, can be replaced.
class WritingCompanionService : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> suggestionProblem READ suggestionProblem NOTIFY suggestionProblemChanged)
    Q_PROPERTY(qint64 suggestionsShown READ suggestionsShown NOTIFY suggestionsShownChanged)
    Q_PROPERTY(bool isDrafting READ isDrafting NOTIFY isDraftingChanged)

public:
    using State = LanguageModelSettings;
    using Kind = WritingSuggestions::Kind;
    using Key = WritingSuggestionPanelKey;

    // Instructions, input, configuration, generation settings, time limit, cancel token.
    using Complete =
        std::function<QCoro::Task<QString>(QString, QString, LLMPostProcessingConfiguration, LocalLLMGenerationSettings,
                                           std::chrono::milliseconds, std::stop_token)>;

    // The writer's style for a request: the lines of the style guide for the kind of field, and
    // the sentence of measured habits.
    struct Style {
        QStringList lines;
        std::optional<QString> measured;
    };

    // What the service works with. A null pointer or an empty function means the part that
    // needs it is missing and its steps do nothing, except where a default is named.
    struct Collaborators {
        KnowledgeStore* store = nullptr; // default: the shared store
        SuggestionTally* tally = nullptr; // default: the shared tally
        CompanionKnowledge* knowledge = nullptr;
        CompanionFieldObserver::Make makeObserver;
        SuggestionDisplay* display = nullptr;
        WritingNoticeDisplay* notices = nullptr;
        DraftShortcutRegistrar* shortcuts = nullptr;
        Complete complete; // default: the rewriting service's completion
        std::function<Style(const WritingLook&, const KnowledgeIndex&, const QDateTime&)> style; // default: learning
        std::function<State()> loadState; // default: the settings as the app holds them
        std::function<QDateTime()> now; // default: the system clock
        std::function<double()> monotonic; // seconds; default: the steady clock
        Scheduler* scheduler = nullptr; // default: the main thread's timers
        // Whether a screen reading under that consent may still be used; default: never.
        std::function<bool(const std::optional<QUuid>&)> screenAuthorizes;
        // The input watcher's revision; default: the shared watcher's, none without one.
        std::function<std::optional<quint64>()> inputRevision;
        std::function<std::optional<QString>()> writer; // default: the account's full name
        WritingSuggestions::WordTest isWord; // default: the spell checker
        // Puts taken text into a field in place of the observer; default: none, the observer does.
        std::function<void(const QString& text, const QUuid& field, const std::optional<TextRange>& place,
                           std::function<void(WritingInsertionResult)> completion)>
            insertText;
        // The identity of the app in front; default: the window manager's active window's app.
        std::function<std::optional<QString>()> frontApp;
        std::function<void()> beep; // default: the system beep
        // Has the app in front expose its text before an asked draft reads it; default: web apps.
        std::function<void()> prepareFrontApp;
    };

    // A place asked about, and how long the conversation around it was then.
    struct Asked {
        QString key;
        qint64 conversationWords = 0;

        static Asked of(const WritingLook& look);
        // The same place, with fewer than 5 more words around it.
        bool covers(const WritingLook& look) const;
    };

    // A reply kept for its field until the user is back there.
    struct Held {
        WritingLook look;
        QString text;
        Kind kind = Kind::draft;
        std::vector<QUuid> notes;
        double date = 0; // monotonic
        bool wasShown = false;
        std::optional<double> changedSince; // monotonic
    };

    // The suggestion on screen.
    struct Shown {
        QUuid id;
        WritingLook look;
        QString text;
        Kind kind = Kind::draft;
        QString key;
        std::vector<QUuid> notes;
        QRectF caret;
        QString typed;
        QString taken;
        std::optional<TextRange> place;
        std::optional<double> heldSince; // monotonic
    };

    // A screen-draft position choice on screen.
    struct ScreenChoice {
        QUuid id;
        WritingLook look;
        ScreenDraftChoice choice;
        bool explains = false;
    };

    // How a field reads against an earlier reading of it.
    enum class Return { asLeft, cursorMoved };

    // Requests set aside for a field the user left.
    struct SetAside {
        QUuid id;
        std::optional<QUuid> field;
        std::shared_ptr<std::stop_source> task;
    };

    static constexpr const char* keyWatchProblem =
        "Tarvik could not watch for the Tab key. Another program may be using it.";
    static constexpr const char* screenChoiceProblem =
        "Tarvik could not show the insertion context. Another program may be using its keys.";

    explicit WritingCompanionService(Collaborators collaborators, QObject* parent = nullptr);
    ~WritingCompanionService() override;
    // Over the app's own services and field observation on the real desktop, showing itself on
    // the panels given to `setSharedPanels` before first use (none: it shows nothing).
    static WritingCompanionService& shared();
    // Both must outlive the shared companion.
    static void setSharedPanels(SuggestionDisplay* display, WritingNoticeDisplay* notices);

    const std::optional<QString>& suggestionProblem() const { return suggestionProblem_; }
    qint64 suggestionsShown() const { return suggestionsShown_; }
    bool isDrafting() const { return isDrafting_; }
    const WritingFollowPolicy& followPolicy() const { return policy_; }
    // Where the draft shortcut is registered; none without a desktop to grab keys on.
    DraftShortcutRegistrar* shortcuts() const { return shortcuts_; }

    void settingsChanged();
    void updateShortcut();
    void dictationStarted();
    void dictationEnded();
    void forgetEverything();
    // An asked draft: a fresh reading of the focused field, a short wait for it, and a reason or a
    // beep when no draft can be made (only when `explains`).
    void draftNow(bool explains);
    // Field observation found the field of the asked draft and reads it.
    void readingField(const std::optional<QRectF>& caret, bool rewrites);
    // Field observation refuses or cannot read the focused field.
    void cannotRead(const NoDraft& noDraft);

    // Field observation's reading of the focused field, or none when it stopped following.
    void saw(std::optional<WritingLook> look);
    // A key the panel routes; true when it was used (the panel swallows it).
    bool handle(const Key& key);
    void close(bool declined);

    // Place tests, pure.
    static QString text(const WritingLook& look);
    static QString key(const WritingLook& look);
    static bool isSamePlace(const WritingLook& a, const WritingLook& b);
    static std::optional<Return> reading(const WritingLook& now, const WritingLook& then);
    static bool sameScreenSnapshot(const WritingLook& a, const WritingLook& b);
    static bool sharesConversation(const QString& a, const QString& b);
    static bool isStillValid(const Shown& shown, const WritingLook& look);
    // The runs of characters between white space and line breaks, in order.
    static QStringList words(const QString& text);
    // The sentence that tells an error; "The request failed." when it tells none.
    static QString describe(const std::exception_ptr& error);

    // The output budget of a request: 1000, or for a rewrite one that grows with the selection.
    static int outputBudget(Kind kind, qsizetype selectedCharacters);
    // The input budget in UTF-8 bytes.
    static qsizetype inputBudget(bool isCloud, int outputBudget);

    // For tests and the views that show state.
    const std::optional<Shown>& shown() const { return shown_; }
    const std::vector<Held>& held() const { return held_; }
    const std::vector<SetAside>& elsewhere() const { return elsewhere_; }
    bool hasRequest() const { return request_ != nullptr; }
    bool requestIsAsked() const { return requestIsAsked_; }
    const std::optional<WritingLook>& latestLook() const { return latestLook_; }
    bool isDictating() const { return isDictating_; }
    bool suggestsAsYouType() const { return suggestsAsYouType_; }
    bool showsProgressAtCursor() const { return showsProgressAtCursor_; }
    const std::vector<std::pair<QUuid, SuggestionOutcome>>& outcomes() const { return outcomes_; }

signals:
    void suggestionProblemChanged();
    void suggestionsShownChanged();
    void isDraftingChanged();

private:
    friend struct WritingCompanionServicePeer; // tests put outcomes in place
    struct RequestRun;

    // Settings and triggers
    void endSuggestions();
    void stopWaitingForDraft();
    void leaveField();
    void updatePin();
    void requestChanged();
    void setRequest(std::shared_ptr<std::stop_source> request);
    void cancelRequest();
    void setHeld(std::vector<Held> held);
    void setShown(std::optional<Shown> shown);
    void setDrafting(bool drafting);
    void setProblem(std::optional<QString> problem);
    SuggestionDisplay* panel();
    WritingNoticeDisplay* notice();

    // Seeing
    bool mayUse(const WritingLook& look) const;
    bool mayRetain(const WritingLook& look) const;
    void prepareDraft(const WritingLook& look, bool explains);
    void stopAsYouType(const QUuid& field);

    // Asking and holding
    void ask(Kind kind, const WritingLook& look, const QString& key, bool asked, bool explains);
    static QCoro::Task<> perform(QPointer<WritingCompanionService> self, std::shared_ptr<RequestRun> run);
    void replied(const RequestRun& run, const QString& reply);
    void failed(const RequestRun& run, const std::exception_ptr& error);
    void requestEnded(const QUuid& id);
    void setAsideRequest(const QUuid& field);
    void hold(Held reply);
    bool showHeld(const WritingLook& look);

    // Asked drafts
    void draft(const WritingLook& look, bool explains);
    void explain(const std::optional<NoDraft>& noDraft, bool explains);
    void waitForDraft(double seconds);
    void cannotDraft(const std::optional<NoDraft>& noDraft, bool explains);
    void explainMissing(const NoDraftReason& reason, const QUuid& request, const WritingLook& look);

    // Showing
    void hideSuggestion();
    bool present(const QString& text, Kind kind, const WritingLook& look, const QString& key, const QRectF& caret,
                 const std::vector<QUuid>& notes, const std::optional<TextRange>& place,
                 const std::optional<double>& heldSince, bool isNew);
    void reveal(const Held& held, const WritingLook& look, bool moved);
    void place(const std::optional<QRectF>& rect, const WritingLook& look, const Held& held, bool moved);

    // Accepting
    void accept(Shown shown);
    bool accept(Shown shown, const std::function<std::optional<QString>(const QString&)>& part);
    void insert(const QString& text, const QUuid& field, const std::optional<TextRange>& place,
                const WritingAcceptedSpan& ownership, std::function<void(WritingInsertionResult)> completion);
    void settledAcceptance(WritingInsertionResult result, const std::function<void(bool declined)>& update);
    void explainAcceptance(WritingInsertionResult result, const WritingLook& look);
    bool returnToHeld(const Shown& shown, bool declined);

    // Outcomes
    void record(const Shown& shown, bool declined);
    void leftUnused(const std::vector<Held>& replies);
    void remember(const SuggestionOutcome& outcome, const QUuid& field);
    void finished(const WrittenMessage& message);

    // Screen-draft choice
    // Shows the current choice, or shows it again after its mark moved.
    void showScreenChoice();
    // No choice drafts from the whole page; a confirmation of any other than the current choice
    // is ignored.
    void confirmScreenChoice(const std::optional<ScreenDraftChoice>& choice, const QUuid& id);

    KnowledgeStore& store_;
    SuggestionTally& tally_;
    CompanionKnowledge* knowledge_;
    SuggestionDisplay* display_;
    WritingNoticeDisplay* notices_;
    DraftShortcutRegistrar* shortcuts_;
    Complete complete_;
    std::function<Style(const WritingLook&, const KnowledgeIndex&, const QDateTime&)> style_;
    std::function<State()> loadState_;
    std::function<QDateTime()> now_;
    std::function<double()> monotonic_;
    Scheduler& scheduler_;
    std::function<bool(const std::optional<QUuid>&)> screenAuthorizes_;
    std::function<std::optional<quint64>()> inputRevision_;
    std::function<std::optional<QString>()> writer_;
    WritingSuggestions::WordTest isWord_;
    std::function<void(const QString&, const QUuid&, const std::optional<TextRange>&,
                       std::function<void(WritingInsertionResult)>)>
        insertText_;
    std::function<std::optional<QString>()> frontApp_;
    std::function<void()> beep_;
    std::function<void()> prepareFrontApp_;

    std::optional<QString> suggestionProblem_;
    qint64 suggestionsShown_ = 0;
    bool isDrafting_ = false;
    WritingFollowPolicy policy_;
    bool showsProgressAtCursor_ = false;
    bool suggestsAsYouType_ = true;
    bool isListeningForShortcut_ = false;
    bool isDictating_ = false;
    // What became of suggestions in followed fields, until each field's message is finished.
    std::vector<std::pair<QUuid, SuggestionOutcome>> outcomes_;
    bool panelReady_ = false;
    std::optional<WritingLook> latestLook_;
    std::optional<ScreenChoice> screenChoice_;
    std::optional<WritingLook> screenSession_;
    std::optional<QUuid> accepting_;
    // The part of the shown suggestion on its way into the field: the field may show it before the
    // insertion is confirmed.
    QString acceptingPart_;
    std::optional<std::pair<QUuid, Key>> queuedAcceptance_;
    bool acceptanceDeclined_ = false;
    std::optional<Shown> shown_;
    std::shared_ptr<std::stop_source> request_;
    QUuid requestID_ = QUuid::createUuid();
    Kind requestKind_ = Kind::draft;
    bool requestIsAsked_ = false;
    bool requestExplains_ = false;
    std::optional<QUuid> requestField_;
    std::optional<QRectF> requestCaret_;
    std::vector<SetAside> elsewhere_;
    std::vector<Held> held_;
    bool placing_ = false;
    std::unique_ptr<Scheduler::Call> progressTask_;
    std::unique_ptr<Scheduler::Call> draftWanted_;
    bool draftExplains_ = true;
    bool draftFieldFound_ = false;
    bool showsEarlyProgress_ = false;
    std::optional<NoDraft> unreadable_;
    std::optional<Asked> requested_;
    std::optional<Asked> dismissed_;
    std::optional<double> lastRequest_; // monotonic
    // Last: its callbacks reach the members above, and it stops before they go.
    std::unique_ptr<CompanionFieldObserver> observer_;
};
