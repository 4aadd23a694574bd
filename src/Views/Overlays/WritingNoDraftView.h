#pragma once

#include "Services/Companion/NoDraftReason.h"

#include <QObject>
#include <QString>

// Why no draft can be made, as a small notice that clicks pass through: the reason's symbol, its
// headline and, when it has one, its detail. Drawn by WritingNoDraftCard.qml. Main thread only.
class WritingNoDraftView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)

public:
    // A notice wider than this is laid out this wide, its texts wrapped.
    static constexpr int widestWidth = 380;

    explicit WritingNoDraftView(NoDraftReason reason, QObject* parent = nullptr);

    QString title() const { return reason_.title(); }
    // Empty when the reason has none.
    QString detail() const { return reason_.detail().value_or(QString()); }
    QString symbol() const { return reason_.systemImage(); }

    // The width to lay the notice out at, given the width its texts take on one line each.
    Q_INVOKABLE qreal width(qreal naturalWidth) const;

private:
    NoDraftReason reason_;
};
