#pragma once

#include <QMetaType>
#include <QString>

// What one setting chip of the recorder pill shows: a symbol, a short text and its tooltip.
// The symbol names are the pill's own ("mic.fill", "globe", ...); the view maps them to icons.
struct RecorderChip {
    Q_GADGET
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString helpText MEMBER helpText)

public:
    QString symbol;
    QString text;
    QString helpText;

    friend bool operator==(const RecorderChip&, const RecorderChip&) = default;
};

Q_DECLARE_METATYPE(RecorderChip)
