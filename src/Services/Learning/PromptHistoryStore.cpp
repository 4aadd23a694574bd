#include "Services/Learning/PromptHistoryStore.h"

#include "Services/Learning/PromptHistoryDocument.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DebouncedJSONWriter.h"
#include "Utilities/LocalizedStandardOrder.h"
#include "Utilities/PrivateJSONFile.h"

#include <QDir>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <algorithm>

namespace {

constexpr double writeDelaySeconds = 1.0;

// Texts are the same when canonically equivalent, so a composed and a decomposed accent do not
// count as an edit.
bool sameText(const QString& a, const QString& b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

QString appKey(const QString& bundleIdentifier)
{
    return bundleIdentifier.trimmed().toLower();
}

PromptRevision newRevision(PromptRevisionTarget target, QString text, PromptRevisionSource source,
                           std::optional<QString> applicationName, const QDateTime& now)
{
    return PromptRevision {
        .id = QUuid::createUuid(),
        .target = std::move(target),
        .date = now,
        .text = std::move(text),
        .source = source,
        .applicationName = std::move(applicationName),
    };
}

const QLoggingCategory& learningCategory()
{
    return AppLogger::category("Learning");
}

}

PromptHistoryStore::PromptHistoryStore(std::optional<QString> fileURL, QObject* parent)
    : QObject(parent)
{
    if (fileURL) {
        load(*fileURL);
    }
}

PromptHistoryStore::~PromptHistoryStore() = default;

PromptHistoryStore& PromptHistoryStore::shared()
{
    static PromptHistoryStore* store = new PromptHistoryStore(defaultFileURL());
    return *store;
}

QString PromptHistoryStore::defaultFileURL()
{
    return QDir(AppEnvironment::dataDirectory()).filePath(QStringLiteral("Learning/prompt-history.json"));
}

void PromptHistoryStore::load(const QString& fileURL)
{
    auto loaded = PrivateJSONFile::load<PromptHistoryDocument>(fileURL, PromptHistoryDocument::currentVersion);
    switch (loaded.outcome) {
    case LoadOutcome::value: revisions_ = std::move(loaded.value->revisions); break;
    case LoadOutcome::missing: break;
    case LoadOutcome::newerVersion:
        AppLogger::warning(QStringLiteral("The prompt history was saved by a newer Tarvik; changes stay in memory"),
                           learningCategory());
        return;
    case LoadOutcome::inaccessible:
        AppLogger::warning(QStringLiteral("The prompt history could not be read; changes stay in memory"),
                           learningCategory());
        return;
    case LoadOutcome::unreadable:
        PrivateJSONFile::quarantine(fileURL);
        AppLogger::warning(QStringLiteral("The prompt history could not be read and was set aside"),
                           learningCategory());
        break;
    }
    writer_ =
        std::make_unique<DebouncedJSONWriter>(fileURL, writeDelaySeconds, "no.kelmora.tarvik.prompt-history", false);
}

std::vector<PromptRevision> PromptHistoryStore::revisions(const PromptRevisionTarget& target) const
{
    std::vector<PromptRevision> matching;
    std::copy_if(revisions_.begin(), revisions_.end(), std::back_inserter(matching),
                 [&](const PromptRevision& revision) { return revision.target == target; });
    std::stable_sort(matching.begin(), matching.end(),
                     [](const PromptRevision& a, const PromptRevision& b) { return a.date > b.date; });
    return matching;
}

std::optional<PromptRevision> PromptHistoryStore::latest(const PromptRevisionTarget& target) const
{
    const auto found = std::find_if(revisions_.rbegin(), revisions_.rend(),
                                    [&](const PromptRevision& revision) { return revision.target == target; });
    if (found == revisions_.rend()) {
        return std::nullopt;
    }
    return *found;
}

std::vector<PromptHistoryStore::InstructionEntry>
PromptHistoryStore::instructions(const LLMPostProcessingConfiguration& configuration)
{
    std::vector<InstructionEntry> entries {
        {PromptRevisionTarget::defaultInstruction(), configuration.defaultPrompt, std::nullopt},
    };
    // Enabled or not: a rule switched off still holds an instruction worth keeping.
    for (const auto& rule : configuration.appRules) {
        const QString key = appKey(rule.bundleIdentifier);
        if (!key.isEmpty()) {
            entries.push_back({PromptRevisionTarget::appInstruction(key), rule.prompt, rule.applicationName});
        }
    }
    return entries;
}

void PromptHistoryStore::seed(const LLMPostProcessingConfiguration& configuration, const QDateTime& now)
{
    bool added = false;
    for (auto& entry : instructions(configuration)) {
        if (!latest(entry.target)) {
            revisions_.push_back(newRevision(std::move(entry.target), std::move(entry.text),
                                             PromptRevisionSource::saved, std::move(entry.applicationName), now));
            added = true;
        }
    }
    if (added) {
        emit revisionsChanged();
        save();
    }
}

void PromptHistoryStore::record(const LLMPostProcessingConfiguration& configuration, const QDateTime& now)
{
    bool changed = false;
    for (auto& entry : instructions(configuration)) {
        const auto current = latest(entry.target);
        if (!current) {
            revisions_.push_back(newRevision(std::move(entry.target), std::move(entry.text),
                                             PromptRevisionSource::saved, std::move(entry.applicationName), now));
        } else if (sameText(current->text, entry.text)) {
            continue;
        } else if (current->source == PromptRevisionSource::edited
                   && current->date.msecsTo(now) < editMergeMilliseconds) {
            auto edit = std::find_if(revisions_.begin(), revisions_.end(),
                                     [&](const PromptRevision& revision) { return revision.id == current->id; });
            edit->text = std::move(entry.text);
            edit->date = now;
            edit->applicationName = std::move(entry.applicationName);
        } else {
            revisions_.push_back(newRevision(std::move(entry.target), std::move(entry.text),
                                             PromptRevisionSource::edited, std::move(entry.applicationName), now));
        }
        changed = true;
    }
    if (changed) {
        trim();
        emit revisionsChanged();
        save();
    }
}

QString PromptHistoryStore::restore(PromptRevision revision, const QDateTime& now)
{
    const auto current = latest(revision.target);
    if (current && sameText(current->text, revision.text) && !revision.profile && !revision.guide) {
        return revision.text;
    }
    // A copy with its own identity; target, text, application name, profile and guide stay.
    QString text = revision.text;
    revision.id = QUuid::createUuid();
    revision.date = now;
    revision.source = PromptRevisionSource::restored;
    append(std::move(revision));
    return text;
}

void PromptHistoryStore::recordLearned(const LearningScope& scope, const QString& text,
                                       const std::optional<StyleProfile>& profile,
                                       const std::optional<std::vector<QString>>& guide, const QDateTime& now)
{
    auto target = PromptRevisionTarget::learnedStyle(scope);
    if (const auto current = latest(target); current && sameText(current->text, text)) {
        return;
    }
    auto learned = newRevision(std::move(target), text, PromptRevisionSource::learned, std::nullopt, now);
    learned.profile = profile.value_or(StyleProfile(scope, now));
    learned.guide = guide;
    append(std::move(learned));
}

void PromptHistoryStore::removeLearned()
{
    const auto removed =
        std::erase_if(revisions_, [](const PromptRevision& revision) { return revision.target.learned() != nullptr; });
    if (removed > 0) {
        emit revisionsChanged();
        save();
    }
}

std::vector<PromptRevision>
PromptHistoryStore::missingAppInstructions(const LLMPostProcessingConfiguration& configuration) const
{
    QSet<QString> ruled;
    for (const auto& rule : configuration.appRules) {
        ruled.insert(appKey(rule.bundleIdentifier));
    }

    std::vector<PromptRevision> candidates;
    QHash<QString, std::size_t> candidateOfApp;
    for (const auto& revision : revisions_) {
        const auto* app = revision.target.app();
        if (!app) {
            continue;
        }
        const QString key = app->bundleIdentifier.toLower();
        if (ruled.contains(key)) {
            continue;
        }
        const auto held = candidateOfApp.constFind(key);
        if (held == candidateOfApp.cend()) {
            candidateOfApp.insert(key, candidates.size());
            candidates.push_back(revision);
        } else if (!(candidates[*held].date > revision.date)) {
            candidates[*held] = revision;
        }
    }

    const LocalizedStandardOrder order;
    std::stable_sort(candidates.begin(), candidates.end(), [&](const PromptRevision& a, const PromptRevision& b) {
        return order(a.applicationName.value_or(QString()), b.applicationName.value_or(QString()));
    });
    return candidates;
}

void PromptHistoryStore::flush()
{
    if (writer_) {
        writer_->flush();
    }
}

void PromptHistoryStore::append(PromptRevision revision)
{
    revisions_.push_back(std::move(revision));
    trim();
    emit revisionsChanged();
    save();
}

void PromptHistoryStore::trim()
{
    // Walking from the newest, every revision past the limit of its target is one of its oldest.
    QHash<PromptRevisionTarget, int> counts;
    std::vector<PromptRevision> kept;
    kept.reserve(revisions_.size());
    for (auto revision = revisions_.rbegin(); revision != revisions_.rend(); ++revision) {
        if (++counts[revision->target] <= revisionsPerTarget) {
            kept.push_back(std::move(*revision));
        }
    }
    revisions_.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
}

void PromptHistoryStore::save()
{
    if (!writer_) {
        return;
    }
    writer_->schedule([store = QPointer<PromptHistoryStore>(this)]() -> std::optional<QByteArray> {
        if (!store) {
            return std::nullopt;
        }
        return PrivateJSONFile::encode(
            PromptHistoryDocument {PromptHistoryDocument::currentVersion, store->revisions_});
    });
}
