#include "Views/Screens/History/HistoryCardDetail.h"

#include "Views/Screens/History/HistoryCardText.h"
#include "Views/Screens/History/HistoryComparisonText.h"

#include <QVariantMap>

namespace {

QString segmentKindName(HistoryDiff::Segment::Kind kind)
{
    switch (kind) {
    case HistoryDiff::Segment::Kind::added: return QStringLiteral("added");
    case HistoryDiff::Segment::Kind::removed: return QStringLiteral("removed");
    case HistoryDiff::Segment::Kind::same: break;
    }
    return QStringLiteral("same");
}

QVariantMap segmentEntry(const QString& text, HistoryDiff::Segment::Kind kind)
{
    return {{QStringLiteral("text"), text}, {QStringLiteral("kind"), segmentKindName(kind)}};
}

}

HistoryCardDetail::HistoryCardDetail(QObject* parent)
    : QObject(parent)
{
    connect(&recordingWatcher_, &QFileSystemWatcher::fileChanged, this, &HistoryCardDetail::changed);
}

void HistoryCardDetail::show(const std::optional<HistoryItem>& item)
{
    if (!item || !item_ || item->id != item_->id) {
        comparisonChoices_.clear();
    }
    item_ = item;
    versions_ = item ? item->versions() : std::vector<HistoryVersion> {};
    watchRecording();
    emit changed();
}

void HistoryCardDetail::watchRecording()
{
    if (const QStringList watched = recordingWatcher_.files(); !watched.isEmpty()) {
        recordingWatcher_.removePaths(watched);
    }
    if (audioFileExists()) {
        recordingWatcher_.addPath(item_->audioFileURL->toLocalFile());
    }
}

void HistoryCardDetail::selectVersion(const QString& kind)
{
    const auto picked = fromRaw<HistoryVersion::Kind>(kind);
    if (!item_ || !picked) {
        return;
    }
    selections_[item_->id] = *picked;
    emit changed();
}

void HistoryCardDetail::setComparing(bool comparing)
{
    const auto shown = shownVersion();
    if (!shown) {
        return;
    }
    comparisonChoices_[shown->kind] = comparing;
    emit changed();
}

std::optional<HistoryVersion::Kind> HistoryCardDetail::selection() const
{
    if (!item_) {
        return std::nullopt;
    }
    const auto found = selections_.find(item_->id);
    return found != selections_.end() ? std::optional(found->second) : std::nullopt;
}

std::optional<HistoryVersion> HistoryCardDetail::shownVersion() const
{
    return HistoryCardText::shownVersion(versions_, selection());
}

QString HistoryCardDetail::shownText() const
{
    if (const auto shown = shownVersion()) {
        return shown->text;
    }
    return item_ ? item_->transcript : QString();
}

std::optional<HistoryVersion> HistoryCardDetail::comparisonSource() const
{
    const auto shown = shownVersion();
    return shown && item_ ? item_->comparisonSource(*shown, versions_) : std::nullopt;
}

bool HistoryCardDetail::comparing() const
{
    const auto shown = shownVersion();
    if (!shown) {
        return false;
    }
    const auto choice = comparisonChoices_.find(shown->kind);
    return choice != comparisonChoices_.end() ? choice->second : shown->kind == HistoryVersion::Kind::finished;
}

std::optional<HistoryDiff::Comparison> HistoryCardDetail::comparison() const
{
    const auto source = comparisonSource();
    if (!comparing() || !source) {
        return std::nullopt;
    }
    return HistoryDiff::compare(source->text, shownText());
}

QString HistoryCardDetail::placeText() const
{
    return item_ ? item_->placeDescription().value_or(QString()) : QString();
}

QString HistoryCardDetail::placeSymbol() const
{
    const auto surface = item_ ? item_->surface() : std::nullopt;
    return surface ? systemImage(*surface) : QStringLiteral("app");
}

QVariantList HistoryCardDetail::versionChoices() const
{
    QVariantList choices;
    for (const HistoryVersion& version : versions_) {
        choices.append(QVariantMap {{QStringLiteral("kind"), toRaw(version.kind)},
                                    {QStringLiteral("title"), title(version.kind)}});
    }
    return choices;
}

QString HistoryCardDetail::shownKind() const
{
    const auto shown = shownVersion();
    return shown ? toRaw(shown->kind) : QString();
}

QString HistoryCardDetail::explanation() const
{
    const auto shown = shownVersion();
    return shown ? ::explanation(shown->kind) : QString();
}

QVariantList HistoryCardDetail::segments() const
{
    QVariantList entries;
    if (const auto compared = comparison()) {
        for (const HistoryDiff::Segment& segment : compared->segments) {
            entries.append(segmentEntry(segment.text, segment.kind));
        }
    } else {
        entries.append(segmentEntry(shownText(), HistoryDiff::Segment::Kind::same));
    }
    return entries;
}

QString HistoryCardDetail::accessibleText() const
{
    const auto compared = comparison();
    const auto source = comparisonSource();
    return compared && source ? HistoryComparisonText::spoken(*compared, title(source->kind)) : shownText();
}

QString HistoryCardDetail::compareLabel() const
{
    const auto source = comparisonSource();
    return source ? QStringLiteral("Compare with ") + title(source->kind) : QString();
}

QString HistoryCardDetail::summary() const
{
    return comparing() && hasComparisonSource() ? HistoryComparisonText::summary(comparison()) : QString();
}

QString HistoryCardDetail::followingSummary() const
{
    return item_ ? item_->followingSummary().value_or(QString()) : QString();
}

QStringList HistoryCardDetail::learnedChanges() const
{
    return item_ && item_->stages ? item_->stages->learnedChanges : QStringList();
}

QStringList HistoryCardDetail::lessons() const
{
    return item_ && item_->stages ? item_->stages->lessons.value_or(QStringList()) : QStringList();
}

QString HistoryCardDetail::copyLabel() const
{
    return HistoryCardText::copyLabel(versions_, shownVersion());
}

bool HistoryCardDetail::audioFileExists() const
{
    return item_ && HistoryCardText::recordingExists(*item_);
}

bool HistoryCardDetail::audioFileMissing() const
{
    return item_ && item_->audioFileURL && !audioFileExists();
}

QString HistoryCardDetail::audioPath() const
{
    return audioFileExists() ? item_->audioFileURL->toLocalFile() : QString();
}

QUrl HistoryCardDetail::audioUrl() const
{
    return audioFileExists() ? *item_->audioFileURL : QUrl();
}

QString HistoryCardDetail::modelUsed() const
{
    return item_ ? item_->modelUsed.value_or(QString()) : QString();
}
