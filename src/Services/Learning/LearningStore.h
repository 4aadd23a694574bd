#pragma once

#include "Models/DictationRecord.h"
#include "Models/LearningObservation.h"
#include "Models/LearningSamples.h"
#include "Models/LearningScope.h"
#include "Models/LearningState.h"
#include "Services/Knowledge/StylePerson.h"
#include "Services/Learning/LearnedCorrector.h"
#include "Services/Learning/LearnedStyle.h"
#include "Services/Transcription/TranscriptionLearning.h"
#include "Utilities/IcuRegex.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class DebouncedJSONWriter;
class PromptHistoryStore;
class StyleMeasuring;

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
