#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class LearningStore;

// The counted habits of the Style tab: a row for all writing and each kind of field, then the
// people written to, six of them until the user asks for all. Keeps no copy of the habits: the
// rows follow the learning store's measured style, and forgetting goes through the store. Made
// while there are counted habits at all, so its two switches start cleared whenever the section
// comes back. Main thread only.
//
// Each row is a map: "contextId" (what forget() is given), "title", "habits", "detail",
// "offersForget" (every row but all writing's), "forgetHelp" and "forgetLabel".
class CountedHabitsSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Style tab makes the counted habits' view model.")
    Q_PROPERTY(QVariantList generalRows READ generalRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList peopleRows READ peopleRows NOTIFY rowsChanged)
    Q_PROPERTY(bool offersShowAll READ offersShowAll NOTIFY rowsChanged)
    Q_PROPERTY(QString showAllTitle READ showAllTitle NOTIFY rowsChanged)
    Q_PROPERTY(bool showsEveryone READ showsEveryone WRITE setShowsEveryone NOTIFY rowsChanged)
    Q_PROPERTY(bool confirmsForgetAll READ confirmsForgetAll WRITE setConfirmsForgetAll NOTIFY confirmsForgetAllChanged)

public:
    using Clock = std::function<QDateTime()>;

    // People listed until the user asks for all of them.
    static constexpr qsizetype shortListLength = 6;

    CountedHabitsSectionModel(LearningStore& learning, Clock clock, QObject* parent = nullptr);

    QVariantList generalRows() const;
    QVariantList peopleRows() const;
    // Only with more people than the short list holds.
    bool offersShowAll() const;
    // "Show all 9 people", or "Show fewer people" while all are shown.
    QString showAllTitle() const;
    bool showsEveryone() const { return showsEveryone_; }
    void setShowsEveryone(bool shows);
    bool confirmsForgetAll() const { return confirmsForgetAll_; }
    void setConfirmsForgetAll(bool confirms);

    // Forgets every habit counted at the row's place at once; an id no longer listed does nothing.
    Q_INVOKABLE void forget(const QString& contextId);
    // Forgets every counted habit; the question is asked before this is called.
    Q_INVOKABLE void forgetAll();

signals:
    void rowsChanged();
    void confirmsForgetAllChanged();

private:
    QVariantList rowMaps(bool people) const;
    qsizetype personCount() const;

    LearningStore& learning_;
    Clock clock_;
    bool showsEveryone_ = false;
    bool confirmsForgetAll_ = false;
};
