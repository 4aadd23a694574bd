#include "Services/Knowledge/KnowledgeGuidance.h"

#include <algorithm>

namespace KnowledgeGuidance {

namespace {

struct Allowance {
    qint64 limit; // asked of the index, more than are kept so that excluded notes leave no gap
    qint64 characters;
    std::size_t kept;
};

constexpr Allowance cloudAllowance {20, 1500, 10};
constexpr Allowance localAllowance {12, 700, 6};

}

KnowledgeQuery query(const QString& text, const std::optional<QString>& appName, InterfaceSurface surface,
                     const std::optional<QString>& windowTitle, const std::optional<MessageRecipients>& recipients,
                     const std::optional<QString>& nearby, const std::optional<QString>& writer)
{
    KnowledgeQuery query;
    query.text = text;
    query.window = windowTitle.value_or(QString());
    if (recipients) {
        query.recipients = recipients->excluding(writer).all();
    }
    query.nearby = nearby.value_or(QString());
    query.place = {appName.value_or(QString()), singularName(surface), promptDescription(surface)};
    query.app = appName;
    query.surface = surface;
    return query;
}

std::vector<KnowledgeEntry> select(const KnowledgeIndex& index, const KnowledgeQuery& query, bool isCloud,
                                   const Exclusion& excluding, const QDateTime& now)
{
    const Allowance allowance = isCloud ? cloudAllowance : localAllowance;
    std::vector<KnowledgeEntry> notes =
        index.select(query, KnowledgePurpose::rewriting, allowance.limit, allowance.characters, 0, true, now);
    if (excluding) {
        std::erase_if(notes, excluding);
    }
    if (notes.size() > allowance.kept) {
        notes.resize(allowance.kept);
    }
    return notes;
}

std::vector<KnowledgeEntry> ordered(const std::vector<KnowledgeEntry>& notes)
{
    std::vector<KnowledgeEntry> result = notes;
    std::stable_partition(result.begin(), result.end(),
                          [](const KnowledgeEntry& note) { return note.scope.has_value(); });
    return result;
}

QString line(const KnowledgeEntry& note)
{
    return note.subject + QStringLiteral(" (") + singularTitle(note.kind) + QStringLiteral("): ") + note.text;
}

QStringList lines(const std::vector<KnowledgeEntry>& notes)
{
    const std::vector<KnowledgeEntry> inOrder = ordered(notes);
    const bool anyScoped = std::any_of(inOrder.cbegin(), inOrder.cend(),
                                       [](const KnowledgeEntry& note) { return note.scope.has_value(); });
    QStringList result;
    for (const KnowledgeEntry& note : inOrder) {
        if (note.scope) {
            result.append(note.scope->label() + QStringLiteral(": ") + line(note));
        } else if (anyScoped) {
            result.append(QStringLiteral("Generally: ") + line(note));
        } else {
            result.append(line(note));
        }
    }
    return result;
}

QString section(const QStringList& lines)
{
    static const QString header = QStringLiteral(
        "What Tarvik knows about this writer and the people and work this text may involve. Use it only to spell "
        "names and terms correctly, to address people the way the writer does, and to keep to the writer's "
        "preferences and wording. A line that starts with \u201CFor\u201D and a name, or \u201CIn\u201D and a place, "
        "then a colon, holds for this text in particular and takes precedence over a general line on the same "
        "point. Never add facts, names, or sentences from it, and never change what was said:\n");
    QStringList bullets;
    for (const QString& text : lines) {
        bullets.append(QStringLiteral("- ") + text);
    }
    return header + bullets.join(QLatin1Char('\n'));
}

}
