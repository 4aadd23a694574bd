#pragma once

#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Knowledge/WrittenMessage.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace KnowledgeLearning {

// One learning request together with what is needed to read its reply.
struct Prepared {
    QString json; // the user message
    qsizetype included = 0; // the request covers the first `included` messages of the batch
    QHash<QString, QUuid> notes; // short note id ("n1") to the note it stands for
    QHash<QString, std::vector<qsizetype>> messages; // short message id ("m1") to batch positions, ascending

    bool operator==(const Prepared&) const = default;
};

// How far the model may trust a note: "seen once", "likely" or "established". A doubtful note is
// "likely" and says why it is in doubt separately.
QString trust(const KnowledgeEntry& note, const QDateTime& now);

// The request for a batch of finished messages and the notes chosen for them, in that order,
// within `budget` characters of which the notes take at most a third. Each walk stops at the first
// note or exchange that does not fit. Nothing when not even the first exchange fits, for an empty
// batch, or when the request cannot be encoded.
std::optional<Prepared> input(const std::vector<WrittenMessage>& messages, const std::vector<KnowledgeEntry>& notes,
                              const std::optional<QString>& writer, qsizetype budget, qsizetype contextLimit,
                              bool includesDictated, const QDateTime& now);

}
