#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/SetupChoices.h"
#include "Models/SetupDecision.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <set>

class SetupGuideModel;

// The setup guide's summary step while it is shown: one sentence per part of the setup, each
// with the step that changes it, read afresh from the guide and the stored settings whenever
// either changes. It changes no setting. Main thread only.
class SetupSummaryStepModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the guide for its summary page.")
    Q_PROPERTY(QString title READ title CONSTANT)
    // {label, value, step (raw), canChange}, top to bottom.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    // The languages without "auto", and the name of the chosen speech model when the catalogue has it.
    static QString dictation(const QStringList& languages, const std::optional<QString>& speechModelName);
    static QString writing(SetupChoices::WritingMode mode);
    // `modelSummary` names the rewriting model and its provider, as the rewriting settings do.
    static QString model(const LLMPostProcessingConfiguration& configuration, const QString& modelSummary);
    static QString uses(const SetupChoices& choices, const std::set<SetupDecision>& undecided);
    static QString waiting(LLMProvider provider);

    SetupSummaryStepModel(SetupGuideModel& guide, QObject* parent = nullptr);

    QString title() const;
    QVariantList rows() const;

    // Back to the step of a row, by its raw value.
    Q_INVOKABLE void change(const QString& step);

signals:
    void changed();

private:
    std::optional<QString> speechModelName() const;

    SetupGuideModel& guide_;
};
