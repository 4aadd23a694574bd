#pragma once

#include "Views/Screens/Knowledge/KnowledgeTab.h"

#include <QDateTime>
#include <QString>
#include <vector>

struct KnowledgeEntry;
struct LearnedItem;
struct StyleGuide;

// One thing learned lately, as the Home page lists it: a learned word, a style guide or a
// knowledge note, with the Knowledge tab that shows it.
struct HomeKnowledgeEvent {
    // "word-", "guide-" or "note-" and the source's identity (upper-case UUID text, or the
    // guide's scope).
    QString id;
    // When the source last changed.
    QDateTime date;
    QString icon;
    QString title;
    QString detail;
    KnowledgeTab tab = KnowledgeTab::overview;

    bool operator==(const HomeKnowledgeEvent&) const = default;

    // The `limit` newest events, newest first. Retired items give none; events of the same moment
    // keep the order items, guides, notes, each as given.
    static std::vector<HomeKnowledgeEvent> recent(const std::vector<LearnedItem>& items,
                                                  const std::vector<StyleGuide>& guides,
                                                  const std::vector<KnowledgeEntry>& notes, qsizetype limit);
};
