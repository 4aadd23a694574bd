#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LearningScope.h"
#include "Models/StyleProfile.h"
#include "Services/Learning/PromptRevision.h"
#include "Services/Learning/PromptRevisionTarget.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class DebouncedJSONWriter;

// Earlier versions of the texts that steer rewriting (the default instruction, each app's
// instruction and each learning scope's learned style), so the user can see how they changed
// and bring one back. Keeps them in "Learning/prompt-history.json" of the data folder.
//
// Main thread only; operations that add or change revisions take the time of the call. A file
// it cannot read or one of a newer version is left as it is, and the store then keeps its
// changes in memory for the rest of the run; a file that does not decode is set aside.
//
//     auto& history = PromptHistoryStore::shared();
//     history.seed(configuration, QDateTime::currentDateTimeUtc());   // when settings load
//     history.record(saved, QDateTime::currentDateTimeUtc());         // on every save
//     history.flush();                                                // before quitting
class PromptHistoryStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::vector<PromptRevision> revisions READ revisions NOTIFY revisionsChanged)

public:
    // At most this many revisions are kept per target; the oldest added go first.
    static constexpr int revisionsPerTarget = 40;
    // Edits closer together than this merge into one revision.
    static constexpr qint64 editMergeMilliseconds = 120'000;

    // Without a file location the store lives in memory only.
    explicit PromptHistoryStore(std::optional<QString> fileURL, QObject* parent = nullptr);
    ~PromptHistoryStore() override;

    static PromptHistoryStore& shared();
    // "prompt-history.json" in the folder "Learning" of the data folder.
    static QString defaultFileURL();

    // Every revision in the order it was added.
    const std::vector<PromptRevision>& revisions() const { return revisions_; }
    // The target's revisions, newest date first; equal dates keep the order they were added in.
    std::vector<PromptRevision> revisions(const PromptRevisionTarget& target) const;
    // The target's revision added last.
    std::optional<PromptRevision> latest(const PromptRevisionTarget& target) const;

    // A starting version for every instruction of the configuration that has none yet.
    void seed(const LLMPostProcessingConfiguration& configuration, const QDateTime& now);
    // Keeps the configuration's changed instructions; edits in quick succession become one.
    void record(const LLMPostProcessingConfiguration& configuration, const QDateTime& now);
    // Makes the revision current again and returns its text, for the caller to put in place.
    // Taken by value: callers pass an element of revisions(), which adding a revision may move.
    QString restore(PromptRevision revision, const QDateTime& now);
    // Keeps a learned style whose text changed; without a profile it keeps an empty one.
    void recordLearned(const LearningScope& scope, const QString& text, const std::optional<StyleProfile>& profile,
                       const std::optional<std::vector<QString>>& guide, const QDateTime& now);
    // Forgets the learned styles of every scope.
    void removeLearned();

    // The latest kept instruction of each app that has revisions but no rule in the
    // configuration any more, ordered by application name as a file manager orders names.
    std::vector<PromptRevision> missingAppInstructions(const LLMPostProcessingConfiguration& configuration) const;

    // Writes a pending change now and returns when it is on disk.
    void flush();

signals:
    void revisionsChanged();

private:
    struct InstructionEntry {
        PromptRevisionTarget target;
        QString text;
        std::optional<QString> applicationName;
    };

    static std::vector<InstructionEntry> instructions(const LLMPostProcessingConfiguration& configuration);
    void load(const QString& fileURL);
    void append(PromptRevision revision);
    void trim();
    void save();

    std::vector<PromptRevision> revisions_;
    std::unique_ptr<DebouncedJSONWriter> writer_; // none when the file must not be written
};
