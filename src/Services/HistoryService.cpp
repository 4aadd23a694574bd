#include "Services/HistoryService.h"

#include "Constants/AppSignals.h"
#include "Models/HistoryItemList.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsFileFormat.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/TextMetrics.h"
#include "Utilities/TranscriptCleanup.h"

#include <QDir>
#include <QVariantList>
#include <algorithm>

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

constexpr qsizetype unreadableCopiesKept = 3;

// What another version stored, in the form it has in the file where this version cannot read it.
QByteArray storedText(const QVariant& stored)
{
    return stored.typeId() == QMetaType::QByteArray ? stored.toByteArray() : DefaultsFileFormat::storedForm(stored);
}
}

HistoryService::HistoryService(DefaultsStore& defaults, const QString& directory, Clock clock, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , folders_(directory)
    , clock_(std::move(clock))
    , dictationRetention_(loadDictationRetention(defaults))
    , recordingRetention_(loadRecordingRetention(defaults))
    , retentionTimer_(this)
{
    loadStats();
    loadHistory();
    noteUnreadableRecordings();
    applyRetention(clock_());
    retentionTimer_.setInterval(retentionInterval);
    connect(&retentionTimer_, &QTimer::timeout, this, [this] { applyRetention(clock_()); });
    retentionTimer_.start();
}

HistoryService& HistoryService::shared()
{
    static HistoryService* instance = new HistoryService(AppEnvironment::defaults(), defaultDirectory());
    return *instance;
}

QString HistoryService::defaultDirectory()
{
    return AppEnvironment::dataDirectory();
}

void HistoryService::loadHistory()
{
    const auto data = storedBytes(saveKey);
    if (!data) {
        return;
    }
    auto reading = HistoryItemList::read(*data);
    if (!reading) {
        keptUnreadableHistory_ = keepUnreadable(unreadableItemsKey, *data);
    } else if (reading->hadUnreadableElement) {
        keepUnreadable(unreadableItemsKey, *data);
    }
    std::vector<HistoryItem> loaded = reading ? std::move(reading->items) : std::vector<HistoryItem> {};

    bool cleaned = false;
    std::vector<HistoryItem> kept;
    kept.reserve(loaded.size());
    for (HistoryItem& item : loaded) {
        const QString transcript = TranscriptCleanup::normalizedTranscription(item.transcript, defaults_);
        if (transcript.isEmpty()) {
            cleaned = true;
            continue;
        }
        if (transcript != item.transcript) {
            item.transcript = transcript;
            cleaned = true;
        }
        kept.push_back(std::move(item));
    }
    items_ = std::move(kept);
    emit itemsChanged();
    // Elements that failed to read are no reason to save: the stored value keeps them until
    // something else changes.
    if (cleaned) {
        saveHistory();
    }
    migrateStatsIfNeeded(items_);
}

std::optional<QByteArray> HistoryService::storedBytes(const char* name) const
{
    const std::optional<QVariant> stored = defaults_.storedValue(key(name));
    if (!stored) {
        return std::nullopt;
    }
    // Another version may store the list under another type, or in a form this one cannot read;
    // what it stored is then read, and fails to read as a list, in the form it has in the file.
    return storedText(*stored);
}

void HistoryService::saveHistory()
{
    if (const auto data = HistoryItemList::write(items_)) {
        defaults_.setValue(key(saveKey), *data);
    }
}

bool HistoryService::keepUnreadable(const char* unreadableKey, const QByteArray& data)
{
    QVariantList copies = defaults_.storedValue(key(unreadableKey)).value_or(QVariant()).toList();
    // A copy another version stored in a form this one cannot read is still a copy.
    const bool allCopies = std::all_of(copies.cbegin(), copies.cend(), [](const QVariant& copy) {
        return copy.typeId() == QMetaType::QByteArray
            || copy.metaType() == QMetaType::fromType<DefaultsFileFormat::UnreadableValue>();
    });
    if (!allCopies) {
        copies.clear();
    }
    if (copies.contains(QVariant(data))) {
        return false;
    }
    copies.append(data);
    if (copies.size() > unreadableCopiesKept) {
        copies.remove(0, copies.size() - unreadableCopiesKept);
    }
    defaults_.setValue(key(unreadableKey), copies);
    return true;
}

// The copies outlive the value they were taken from (the next save drops the entries that did not
// read), so their recordings are spared at every start while the copies are kept. A settings file
// set aside whole, or a history that does not read at all, may name any recording: nothing is
// swept in the run that set it aside, nor at the next start, which leaves the user a run to put
// it back. Later runs sweep as the user chose, sparing what a kept history names in its text.
void HistoryService::noteUnreadableRecordings()
{
    if (defaults_.setAsideItsFile() || keptUnreadableHistory_) {
        sweepsOrphans_ = false;
        defaults_.setValue(key(sweepHeldKey), true);
    } else if (defaults_.storedValue(key(sweepHeldKey))) {
        sweepsOrphans_ = false;
        defaults_.remove(key(sweepHeldKey));
    }
    for (const QVariant& copy : defaults_.storedValue(key(unreadableItemsKey)).value_or(QVariant()).toList()) {
        const QByteArray text = storedText(copy);
        const auto reading = HistoryItemList::read(text);
        if (!reading) {
            unreadableHistories_.emplace_back(text);
            continue;
        }
        for (const QUrl& recording : reading->unreadableRecordings) {
            if (recording.isLocalFile()) {
                unreadableRecordings_.insert(QDir::cleanPath(recording.toLocalFile()));
            }
        }
    }
}

std::optional<QUuid>
HistoryService::addItem(const QString& transcript, double duration, const std::optional<QUrl>& audioFileURL,
                        const std::optional<QString>& modelUsed, std::optional<double> transcriptionTime,
                        const std::optional<HistoryStages>& stages, const std::optional<QString>& applicationName,
                        const std::optional<QString>& bundleIdentifier, std::optional<InterfaceSurface> surface)
{
    const QString cleaned = TranscriptCleanup::normalizedTranscription(transcript, defaults_);
    if (cleaned.isEmpty()) {
        return std::nullopt;
    }
    std::optional<QUrl> recording = audioFileURL;
    if (recordingRetention_ == RecordingRetention::none && recording) {
        if (recording->isLocalFile()) {
            removeFiles({recording->toLocalFile()});
        }
        recording.reset();
    }
    const QDateTime now = clock_();

    HistoryItem item;
    item.id = QUuid::createUuid();
    item.date = now;
    item.transcript = cleaned;
    item.duration = duration;
    item.audioFileURL = recording;
    item.modelUsed = modelUsed;
    item.transcriptionTime = transcriptionTime;
    item.stages = stages;
    item.applicationName = applicationName;
    item.bundleIdentifier = bundleIdentifier;
    if (surface) {
        item.surfaceName = toRaw(*surface);
    }
    const HistoryStatsEntry entry {item.id, now, static_cast<int>(TextMetrics::wordCount(cleaned)), duration};

    items_.insert(items_.begin(), item);
    statsEntries_.insert(statsEntries_.begin(), entry);
    saveHistory();
    saveStats();
    emit itemsChanged();
    emit statsEntriesChanged();

    // Choices by age wait for the hourly run; a count is kept at once.
    if (entries(dictationRetention_)) {
        applyRetention(now);
    }
    return item.id;
}

HistoryItem* HistoryService::itemWithStages(const QUuid& id)
{
    const auto found =
        std::find_if(items_.begin(), items_.end(), [&](const HistoryItem& item) { return item.id == id; });
    if (found == items_.end()) {
        return nullptr;
    }
    if (!found->stages) {
        HistoryStages stages;
        stages.heard = found->transcript;
        stages.transcript = found->transcript;
        found->stages = stages;
    }
    return &*found;
}

void HistoryService::recordFinished(const QString& finished, const QStringList& lessons, const QUuid& id)
{
    HistoryItem* item = itemWithStages(id);
    if (item == nullptr) {
        return;
    }
    item->stages->finished = finished;
    if (!lessons.isEmpty()) {
        item->stages->lessons = lessons;
    }
    saveHistory();
    emit itemsChanged();
}

void HistoryService::recordFollowing(DictationFollowing following, std::optional<InterfaceSurface> surface,
                                     const QUuid& id)
{
    HistoryItem* item = itemWithStages(id);
    if (item == nullptr) {
        return;
    }
    item->stages->following = toRaw(following);
    // A specific kind of field seen at paste time is better knowledge than one seen later.
    const auto current = item->surface();
    if (surface && (!current || *current == InterfaceSurface::general)) {
        item->surfaceName = toRaw(*surface);
    }
    saveHistory();
    emit itemsChanged();
}

void HistoryService::removeLearningRecords()
{
    bool changed = false;
    for (HistoryItem& item : items_) {
        if (!item.stages || (!item.stages->finished && !item.stages->lessons && !item.stages->following)) {
            continue;
        }
        item.stages->finished.reset();
        item.stages->lessons.reset();
        item.stages->following.reset();
        changed = true;
    }
    if (changed) {
        saveHistory();
        emit itemsChanged();
    }
}

void HistoryService::deleteItem(const QUuid& id, bool deleteAudioFile)
{
    const auto found =
        std::find_if(items_.cbegin(), items_.cend(), [&](const HistoryItem& item) { return item.id == id; });
    const std::optional<HistoryItem> removed = found != items_.cend() ? std::optional(*found) : std::nullopt;
    std::erase_if(items_, [&](const HistoryItem& item) { return item.id == id; });
    if (deleteAudioFile && removed) {
        removeAudioFileIfNeeded(*removed);
    }
    saveHistory();
    emit itemsChanged();
    notifyRemoved({id});
}

void HistoryService::clearAll()
{
    QSet<QUuid> ids;
    for (const HistoryItem& item : items_) {
        ids.insert(item.id);
        removeAudioFileIfNeeded(item);
    }
    items_.clear();
    saveHistory();
    emit itemsChanged();
    notifyRemoved(ids);
}

void HistoryService::notifyRemoved(const QSet<QUuid>& ids)
{
    if (!ids.isEmpty()) {
        emit AppSignals::shared().historyItemsRemoved(ids);
    }
}
