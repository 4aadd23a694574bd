#pragma once

#include "Services/Knowledge/KnowledgeChangeReason.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// An earlier wording of a note, kept when the note changed. A note keeps the five newest, oldest
// first.
struct KnowledgeRevision {
    QString subject;
    QString text;
    QDateTime written; // when this wording was written
    QDateTime replaced; // when the next one replaced it
    std::optional<KnowledgeChangeReason> reason; // why it was replaced
    std::optional<QString> context; // a short phrase on what led to the change

    static constexpr std::size_t maximumKept = 5;

    // Appends the replaced wording to a note's earlier versions, dropping the oldest beyond five.
    static void keep(KnowledgeRevision revision, std::vector<KnowledgeRevision>& earlier);

    bool operator==(const KnowledgeRevision&) const = default;
};

// An object with the field names as keys, `reason` and `context` only when present. Without a
// readable subject, text and both dates the version fails to read (and a list drops it alone); an
// unreadable reason or context reads as absent.
void to_json(Json::json& j, const KnowledgeRevision& revision);
void from_json(const Json::json& j, KnowledgeRevision& revision);
