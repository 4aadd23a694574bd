#pragma once

#include "Services/Companion/WritingSuggestions.h"

#include <QObject>
#include <QString>

// What the suggestion panel shows while a suggestion is being asked for: a small spinner and what
// is being made. Drawn by WritingProgressCard.qml. Main thread only.
class WritingProgressView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)

public:
    explicit WritingProgressView(WritingSuggestions::Kind kind, QObject* parent = nullptr);

    QString text() const { return text(kind_); }
    // "Rewriting…" for a rewrite, "Drafting…" for the rest.
    static QString text(WritingSuggestions::Kind kind);

private:
    WritingSuggestions::Kind kind_;
};
