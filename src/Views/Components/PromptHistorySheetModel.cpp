#include "Views/Components/PromptHistorySheetModel.h"

#include "Services/Learning/PromptHistoryStore.h"
#include "Utilities/LocaleDateText.h"
#include "Utilities/TextMetrics.h"

#include <QVariantMap>
#include <algorithm>

namespace {

bool isRevisionLineBreak(QChar character)
{
    switch (character.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}

}

PromptHistorySheetModel::PromptHistorySheetModel(PromptHistoryStore& history, QString title,
                                                 PromptRevisionTarget target, QString currentText,
                                                 RestoreHandler onRestore, QObject* parent)
    : QObject(parent)
    , history_(history)
    , title_(std::move(title))
    , target_(std::move(target))
    , currentText_(std::move(currentText))
    , onRestore_(std::move(onRestore))
{
    connect(&history_, &PromptHistoryStore::revisionsChanged, this, &PromptHistorySheetModel::rowsChanged);
}

QString PromptHistorySheetModel::footer() const
{
    return QStringLiteral("Tarvik keeps the latest %1 versions.").arg(PromptHistoryStore::revisionsPerTarget);
}

QVariantList PromptHistorySheetModel::rows() const
{
    const std::vector<PromptRevision> revisions = history_.revisions(target_);
    const std::optional<QUuid> current = currentID(revisions, currentText_);
    QVariantList rows;
    for (const PromptRevision& revision : revisions) {
        const QString text = displayText(revision);
        rows.append(QVariantMap {
            {QStringLiteral("revisionId"), revision.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("date"), LocaleDateText::abbreviatedDateShortTime(revision.date)},
            {QStringLiteral("restoreName"),
             QStringLiteral("Restore the version from ") + LocaleDateText::numericDateShortTime(revision.date)},
            {QStringLiteral("source"), displayName(revision.source)},
            {QStringLiteral("isCurrent"), revision.id == current},
            {QStringLiteral("text"), text},
            {QStringLiteral("offersShowAll"), offersShowAll(text)},
        });
    }
    return rows;
}

void PromptHistorySheetModel::restore(const QString& revisionId)
{
    const QUuid id = QUuid::fromString(revisionId);
    const std::vector<PromptRevision> revisions = history_.revisions(target_);
    const auto found = std::ranges::find(revisions, id, &PromptRevision::id);
    if (found == revisions.end()) {
        return;
    }
    onRestore_(*found);
    emit dismissRequested();
}

std::optional<QUuid> PromptHistorySheetModel::currentID(const std::vector<PromptRevision>& revisions,
                                                        const QString& currentText)
{
    const auto found = std::ranges::find(revisions, currentText, &PromptRevision::text);
    return found == revisions.end() ? std::nullopt : std::optional(found->id);
}

QString PromptHistorySheetModel::displayText(const PromptRevision& revision)
{
    const QString text = revision.text.trimmed();
    if (!text.isEmpty()) {
        return text;
    }
    return revision.target.learned() ? QStringLiteral("No learned habits.") : QStringLiteral("Empty instruction.");
}

bool PromptHistorySheetModel::offersShowAll(const QString& displayText)
{
    const QStringList characters = TextMetrics::graphemes(displayText);
    if (characters.size() > showAllCharacters) {
        return true;
    }
    // A line break is a character of its own, CR LF included; none joins another character.
    const auto lineBreaks = std::ranges::count_if(
        characters, [](const QString& character) { return isRevisionLineBreak(character.front()); });
    return lineBreaks >= showAllLineBreaks;
}
