#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/MessageRecipients.h"
#include "Services/Knowledge/StylePerson.h"
#include "Services/Learning/RefinementGuidance.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <vector>

// What a dictation asks of the knowledge base: the person a message is written to, and the notes
// that fit it as lines for the rewrite prompt.
class DictationKnowledge {
public:
    // What to look for: the dictation and, when context reaches the model, what surrounds it.
    struct Query {
        QString text;
        std::optional<QString> appName;
        InterfaceSurface surface = InterfaceSurface::general;
        std::optional<QString> windowTitle;
        std::optional<MessageRecipients> recipients;
        std::optional<QString> nearby;
    };

    // The selected notes' guidance lines, the notes in their prompt order, and how the lines are
    // worded as the prompt's knowledge part.
    struct Selection {
        QStringList lines;
        std::vector<QUuid> ids;
        RefinementGuidance::KnowledgeSection section;
    };

    virtual ~DictationKnowledge() = default;

    // The one person the message is written to among the known people, if any.
    virtual std::optional<StylePerson> person(const MessageRecipients& recipients,
                                              const std::optional<QString>& writer) const = 0;
    virtual Selection select(const Query& query, bool isCloud, const QDateTime& now) const = 0;
    // Counts the notes a rewrite used; also called with none.
    virtual void recordUse(const std::vector<QUuid>& ids, const QDateTime& now) const = 0;
};
