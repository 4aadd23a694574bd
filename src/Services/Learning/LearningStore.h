#pragma once

#include "Models/DictationRecord.h"
#include "Models/LearningObservation.h"
#include "Models/LearningSamples.h"
#include "Models/LearningScope.h"
#include "Models/LearningState.h"
#include "Models/MeasuredTrait.h"
#include "Models/ResolvedTrait.h"
#include "Services/Knowledge/StylePerson.h"
#include "Services/Learning/LearnedCorrector.h"
#include "Services/Learning/LearnedStyle.h"
#include "Services/Learning/MeasuredMessage.h"
#include "Services/Learning/RefinementGuidance.h"
#include "Services/Transcription/TranscriptionLearning.h"
#include "Utilities/IcuRegex.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

class DebouncedJSONWriter;
class DictionaryService;
class PromptHistoryStore;
class StyleMeasuring;
struct KnowledgeEntry;
struct PromptRevision;

// The one owner of everything learned from the user's edits: the learning document
// ("Learning/learning.json" of the data folder) and the kept samples beside it ("samples.json").
// Publishes both, changes them only through its operations and writes each a second after its
// last change. A file it cannot read or of a newer version is left alone and that document then
// lives in memory for the run; a learning document that does not decode is set aside, a samples
// document that does not decode is deleted.
//
// Main thread only: its creation, every operation and the producing of the files' bytes; only the
// writes run on the writers' queues.
//
//     auto& store = LearningStore::shared();
//     const auto corrected = store.correct(transcript, language);        // before rewriting
//     const auto styled = store.applyStyle(text, scope, person, now);    // after rewriting
//     store.ingest(record, finalText, observation, now);                 // when following ends
//     store.flush();                                                     // before quitting
class LearningStore : public QObject, public TranscriptionLearning {
    Q_OBJECT

public:
    // Whether a sample taken in the app may keep the text around the cursor.
    using ContextConsent = std::function<bool(const std::optional<QString>& bundleIdentifier)>;
    // Whether the word is spelled correctly in the language.
    using WordTest = std::function<bool(const QString& word, const QString& language)>;

    // The expression cache is emptied whole once it holds more than this.
    static constexpr qsizetype expressionCacheLimit = 600;

    // Without a file location nothing is read or written. `now` only drops sample contexts that
    // expired while the app was not running. `measuring` may be null: measured habits then never
    // settle.
    LearningStore(std::optional<QString> fileURL, PromptHistoryStore& history, const QDateTime& now,
                  ContextConsent contextConsent, WordTest isWord, const StyleMeasuring* measuring = nullptr,
                  QObject* parent = nullptr);
    ~LearningStore() override;

    static LearningStore& shared();
    // "learning.json" in the folder "Learning" of the data folder.
    static QString defaultFileURL();
    // Consent follows the learning settings' context grant and the writing-context exclusions.
    static ContextConsent defaultContextConsent();

    const LearningState& state() const { return state_; }
    const LearningSamples& samples() const { return samples_; }
    // Raised by every change of learned style; a style-learning run started before a change
    // discards its result.
    qint64 styleGeneration() const { return styleGeneration_; }

    std::optional<StyleProfile> profile(const LearningScope& scope) const { return state_.profile(scope); }

    // Learns from one followed dictation: decides which corrections swap one real word for
    // another and drops those only a rewrite made, keeps a sample, and lets the policy update
    // the learned items, statistics, profile and examples. Analyses the dictation itself when no
    // observation is given. Returns the observation taken in, with its filtered corrections.
    LearningObservation ingest(const DictationRecord& record, const QString& finalText,
                               const std::optional<LearningObservation>& observation, const QDateTime& now);

    // TranscriptionLearning
    QList<HintTerm> hintTerms(const QString& language, const QDateTime& now) override;
    Corrected correct(const QString& transcript, const QString& language) override;
    qsizetype cachedExpressionCount() const { return expressions_.size(); }

    // Learned items of the kind and status, most recently seen first.
    std::vector<LearnedItem> items(LearnedItemKind kind, LearnedItemStatus status) const;
    qsizetype exampleCount(const LearningScope& scope) const;
    // Retires the item for good. A correction the user removed takes its learned spelling along,
    // unless another live correction still writes it.
    void remove(const QUuid& id, const QString& reason, const QDateTime& now);
    // Deletes the item outright.
    void forget(const QUuid& id);
    // Turns a correction into a whole-word rule of the dictionary (the shared one when none is
    // given), unless its heard text is already a trigger there, and retires it.
    void makeRule(const QUuid& id, DictionaryService* dictionary, const QDateTime& now);

    // The scope's learned part of a rewrite prompt, with the examples most like the dictation
    // among those not taken from the excluded samples. Knowledge and measured style are the
    // caller's to add.
    RefinementGuidance guidance(const LearningScope& scope, const std::optional<QString>& dictation,
                                const std::vector<LearningSample>& excluding);

    // The scope's learned style as shown and kept in the prompt history: guide notes, then
    // profile notes, as "- " lines.
    QString styleText(const LearningScope& scope) const;
    // Every scope with a profile, guide, run or kept sample, in that order of discovery.
    std::vector<LearningScope> styleScopes() const;
    // Replaces the scope's guide; empty notes leave it without one.
    void setGuide(const QStringList& notes, const std::optional<StyleGuideCheck>& check, const LearningScope& scope,
                  const QDateTime& now);
    // Keeps the run as the only one of its scope.
    void recordRun(const StyleLearningRun& run);
    // Forgets the scope's profile, examples, guide, run, samples and measured counts.
    void forgetStyle(const LearningScope& scope, const QDateTime& now);
    // Brings back the profile and guide of a learned-style revision; other revisions change nothing.
    void restoreStyle(const PromptRevision& revision, const QDateTime& now);

    // Counts one finished message into the measured style.
    void measure(const MeasuredMessage& message);
    void forgetAllMeasured();
    // Forgets the levels of a person whose note was removed, by its identifier or any of its names.
    void forgetMeasured(const KnowledgeEntry& person);
    // Moves one person's level onto another's when their notes merge.
    void mergeMeasured(const QUuid& person, const QUuid& into);
    // Forgets one level, or one habit of it in every language.
    void forgetMeasured(const StyleContext& context, const std::optional<MeasuredTrait>& trait);

    struct MeasuredStyleLine {
        std::map<MeasuredTrait, ResolvedTrait> traits;
        std::optional<QString> line;
    };
    // The measured habits in effect for the place and person, and the sentence that tells them.
    // Without a language, the text's language when it can be told. Nothing without style measurement.
    MeasuredStyleLine measuredStyle(InterfaceSurface surface, const std::optional<StylePerson>& person,
                                    const std::optional<QString>& text, const std::optional<QString>& language,
                                    const std::set<MeasuredTrait>& omitting, const QDateTime& now) const;

    // The full stop and capital the scope's (and person's) settled habits ask for.
    LearnedStyle::Styled applyStyle(const QString& text, const LearningScope& scope,
                                    const std::optional<StylePerson>& person, const QDateTime& now) const;

    // The samples of the scope, oldest first.
    std::vector<LearningSample> samples(const LearningScope& scope) const;
    // Notes that a style-learning run used the samples, and drops their context.
    void markLearned(const QSet<QUuid>& sampleIDs, const QDateTime& now);
    void removeAllContext();
    // Drops the context of the samples taken in these apps, compared without regard to case.
    void removeContext(const QStringList& bundleIdentifiers);
    // Drops the contexts that expired by `now`.
    void expireContext(const QDateTime& now);
    // Drops the examples and samples of removed history entries.
    void forgetExamples(const QSet<QUuid>& historyIDs);
    // Whether the pasted text is still found in what the user finished with, at least half alike.
    static bool isRelated(const QString& pasted, const QString& finished);

    // Writes every pending change of both documents and the prompt history, and returns when they
    // are on disk.
    void flush();
    // Forgets everything learned, the learned-style revisions of the prompt history included.
    void reset();
    // The whole learning document at once, as when a backup is restored; the samples and the
    // prompt history stay.
    void replace(LearningState state);

signals:
    void stateChanged();
    void samplesChanged();

private:
    void loadSamples(const QString& url);
    void loadState(const QString& url);
    void setState(LearningState state);
    void setSamples(LearningSamples samples);
    void save();
    void saveSamples();

    bool isWordSwap(const CorrectionCandidate& candidate, const QString& language) const;
    // Keeps the scope's new style text in the prompt history when it differs from `before`.
    void recordStyleChange(const LearningScope& scope, const QString& before, const QDateTime& now);
    // Takes the scope's counts out of its kind of field's level and out of all writing.
    static void forgetMeasuredStyle(MeasuredStyle& measured, const LearningScope& scope, const QDateTime& now);
    void addSample(const DictationRecord& record, const QString& finalText, const LearningObservation& observation,
                   const QDateTime& now);
    bool removeExpiredContext(const QDateTime& now);
    void armContextExpiry();
    std::optional<IcuRegex> expression(const QString& heard);

    LearningState state_;
    LearningSamples samples_;
    qint64 styleGeneration_ = 0;
    std::unique_ptr<DebouncedJSONWriter> writer_;
    std::unique_ptr<DebouncedJSONWriter> sampleWriter_;
    PromptHistoryStore& history_;
    QHash<QString, IcuRegex> expressions_;
    ContextConsent contextConsent_;
    WordTest isWord_;
    const StyleMeasuring* measuring_;
    // Fires at the earliest expiry of a kept context.
    QTimer contextExpiry_;
};
