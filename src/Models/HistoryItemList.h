#pragma once

#include "Models/HistoryItem.h"

#include <QByteArray>
#include <QUrl>
#include <optional>
#include <vector>

// The stored form of the whole history: a JSON array of item objects, in list order.
namespace HistoryItemList {

struct Reading {
    std::vector<HistoryItem> items; // those that could be read, in stored order
    bool hadUnreadableElement = false; // whether any element was dropped
    // The recordings the dropped elements name, where their address can still be read.
    std::vector<QUrl> unreadableRecordings;
};

// Element by element; nothing when the bytes are not a JSON array at all.
std::optional<Reading> read(const QByteArray& bytes);
// Nothing when the items cannot be encoded.
std::optional<QByteArray> write(const std::vector<HistoryItem>& items);

}
