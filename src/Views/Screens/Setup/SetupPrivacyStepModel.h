#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class DesktopApps;
class ExcludedAppPickerModel;
class HistoryRetentionSectionModel;
class HistoryService;
class SetupGuideModel;

// The setup guide's privacy step while it is shown: the preset cards, the reading and learning
// questions one by one, the consents a cloud model needs, the apps never read, and the history's
// retention. It holds no rule of its own: every answer goes to the guide, which stores it, and
// everything shown follows the guide and the stored settings. Main thread only.
class SetupPrivacyStepModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the guide for its privacy page.")
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // As SetupPrivacyCards::forView.
    Q_PROPERTY(QVariantList presets READ presets NOTIFY changed)
    Q_PROPERTY(QString detailsTitle READ detailsTitle NOTIFY changed)
    // Whether the details are open when the page comes on screen.
    Q_PROPERTY(bool startsWithDetails READ startsWithDetails CONSTANT)
    // {title, detail, isChosen}, in the order chooseReading and chooseLearning take.
    Q_PROPERTY(QVariantList readingRows READ readingRows NOTIFY changed)
    Q_PROPERTY(QVariantList learningRows READ learningRows NOTIFY changed)
    Q_PROPERTY(bool showsConsents READ showsConsents NOTIFY changed)
    Q_PROPERTY(QString consentHeading READ consentHeading NOTIFY changed)
    // {consent (raw), title, detail, isOn}.
    Q_PROPERTY(QVariantList consents READ consents NOTIFY changed)
    Q_PROPERTY(QString exclusionSummary READ exclusionSummary NOTIFY changed)
    Q_PROPERTY(HistoryRetentionSectionModel* retention READ retention CONSTANT)
    Q_PROPERTY(ExcludedAppPickerModel* appPicker READ appPicker CONSTANT)

public:
    SetupPrivacyStepModel(SetupGuideModel& guide, HistoryService& history, DesktopApps& apps,
                          QObject* parent = nullptr);

    bool isCloud() const;
    QString subtitle() const;
    QVariantList presets() const;
    QString detailsTitle() const;
    bool startsWithDetails() const { return startsWithDetails_; }
    QVariantList readingRows() const;
    QVariantList learningRows() const;
    bool showsConsents() const;
    QString consentHeading() const;
    QVariantList consents() const;
    QString exclusionSummary() const;
    HistoryRetentionSectionModel* retention() const { return retention_; }
    ExcludedAppPickerModel* appPicker() const { return appPicker_; }

    Q_INVOKABLE void choosePreset(const QString& preset);
    Q_INVOKABLE void chooseReading(int index);
    Q_INVOKABLE void chooseLearning(int index);
    // Grants or withdraws that one consent.
    Q_INVOKABLE void setConsent(const QString& consent, bool on);

signals:
    void changed();

private:
    bool isDecided() const;

    SetupGuideModel& guide_;
    DesktopApps& apps_;
    HistoryRetentionSectionModel* retention_;
    ExcludedAppPickerModel* appPicker_;
    bool startsWithDetails_;
};
