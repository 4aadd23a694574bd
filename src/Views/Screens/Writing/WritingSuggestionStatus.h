#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class DefaultsStore;
class SuggestionTally;
class WritingCompanionService;

// What the Writing page's suggestion card tells beside its settings: why suggestions fail now,
// how those of the last four weeks fared against the four before, and how to ask for a draft with
// the dictation key as stored. Main thread only.
class WritingSuggestionStatus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Writing page's view model makes its suggestion status.")
    // Empty when there is no problem.
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    // Worked out afresh at each reading; empty while there is a problem, and when nothing was
    // shown in the last four weeks.
    Q_PROPERTY(QStringList figures READ figures NOTIFY changed)
    // Two sentences on asking for a draft, both naming the stored dictation key.
    Q_PROPERTY(QStringList draftExplanations READ draftExplanations NOTIFY changed)

public:
    struct Collaborators {
        WritingCompanionService& companion;
        SuggestionTally& tally;
        DefaultsStore& defaults;
        std::function<QDateTime()> clock;
    };

    explicit WritingSuggestionStatus(Collaborators collaborators, QObject* parent = nullptr);

    QString problem() const;
    QStringList figures() const;
    QStringList draftExplanations() const;

signals:
    void changed();

private:
    Collaborators services_;
};
