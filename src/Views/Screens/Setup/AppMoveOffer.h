#pragma once

#include "Services/AppLocation.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppMover;

// What the offer to move Tarvik into a lasting folder shows, over the app mover: whether it is
// offered, the sentence saying where Tarvik runs from, and the move's progress and failure. The
// card only starts the move; the mover does the rest. Main thread only.
class AppMoveOffer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made over the app's mover by the step that shows the offer.")
    Q_PROPERTY(bool offersMove READ offersMove CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    Q_PROPERTY(bool isMoving READ isMoving NOTIFY isMovingChanged)
    // Why the last move failed; empty when none did.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    explicit AppMoveOffer(AppMover& mover, QObject* parent = nullptr);

    bool offersMove() const;
    AppLocation::Place place() const;
    QString detail() const { return detail(place()); }
    // Where Tarvik runs from, in the card's sentence.
    static QString detail(AppLocation::Place place);
    bool isMoving() const;
    QString problem() const;

    Q_INVOKABLE void move();

signals:
    void isMovingChanged();
    void problemChanged();

private:
    AppMover& mover_;
};
