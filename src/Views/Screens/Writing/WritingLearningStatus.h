#pragma once

#include "Utilities/Scheduler.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class AppNavigator;
class KnowledgeLearningService;
class KnowledgeStore;

// What knowledge learning is doing with the messages the user finished, for the Writing page's
// learning card: a run in flight, nothing waiting, or what waits and when it is learned; what the
// last run did; and how many notes there are.
//
// The next-run sentence is worked out for the time of the last 60-second step, counted from when
// messages began to wait, so its minutes count down while a redraw between steps changes nothing.
// A change of the queue or of why learning waits is shown at once, still for that time. Main
// thread only.
class WritingLearningStatus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Writing page's view model makes its learning status.")
    Q_PROPERTY(bool isLearning READ isLearning NOTIFY changed)
    // Messages wait and no run is in flight: the next-run sentence and "Read them now".
    Q_PROPERTY(bool showsWaiting READ showsWaiting NOTIFY changed)
    // The line at the top: the run in flight, nothing waiting, or the next-run sentence.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool canReadNow READ canReadNow NOTIFY changed)
    // Empty unless the last run left both its date and a summary.
    Q_PROPERTY(QString lastRunText READ lastRunText NOTIFY changed)
    Q_PROPERTY(QString notesSummary READ notesSummary NOTIFY changed)

public:
    static constexpr double stepSeconds = 60;

    struct Collaborators {
        KnowledgeLearningService& learner;
        KnowledgeStore& knowledge;
        AppNavigator& navigator;
        Scheduler& scheduler;
        std::function<QDateTime()> clock;
        // Whether the companion is on, ready and may read fields.
        std::function<bool()> isWorking;
    };

    explicit WritingLearningStatus(Collaborators collaborators, QObject* parent = nullptr);
    ~WritingLearningStatus() override;

    bool isLearning() const;
    bool showsWaiting() const;
    QString statusText() const;
    bool canReadNow() const;
    QString lastRunText() const;
    QString notesSummary() const;

    // Learns from the waiting messages now, when the learning service lets a run start.
    Q_INVOKABLE void readNow();
    // The Knowledge page, on its Notes tab.
    Q_INVOKABLE void openNotes();

signals:
    void changed();

private:
    // Starts or stops the steps as messages begin or stop waiting, then tells the views.
    void update();
    // Takes the time the next-run sentence is told for, and arms the next step.
    void step();

    Collaborators services_;
    QDateTime stepTime_;
    std::unique_ptr<Scheduler::Call> nextStep_;
};
