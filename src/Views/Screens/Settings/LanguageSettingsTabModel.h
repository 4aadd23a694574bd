#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AudioRecordingService;
class DefaultsStore;

// The Speech & microphone tab of the Settings page: the language dictation expects, the
// languages the dictation key switches between, and the microphone Tarvik records from. The
// languages are the three stored settings, followed wherever they change; the microphones belong
// to the recording service. Made each time the tab is shown, which stores the active language as
// the selection while none is stored and lists the microphones again. Main thread only.
class LanguageSettingsTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Settings page's view model makes the Speech & microphone tab's.")
    Q_PROPERTY(QString activeLanguageName READ activeLanguageName NOTIFY languagesChanged)
    // Each {code, name}: the selected languages in their order.
    Q_PROPERTY(QVariantList activeChoices READ activeChoices NOTIFY languagesChanged)
    // "<n> selected".
    Q_PROPERTY(QString selectionLabel READ selectionLabel NOTIFY languagesChanged)
    // Each {code, name, isOn, isDivider}: "Auto-detect", a divider, then every language by name.
    Q_PROPERTY(QVariantList selectionChoices READ selectionChoices NOTIFY languagesChanged)
    // The selected languages' names, joined by a middle dot.
    Q_PROPERTY(QString selectedNames READ selectedNames NOTIFY languagesChanged)
    Q_PROPERTY(QString switchingSentence READ switchingSentence NOTIFY languagesChanged)
    // Each {id, name, isSelected}, in the service's order.
    Q_PROPERTY(QVariantList devices READ devices NOTIFY devicesChanged)

public:
    LanguageSettingsTabModel(DefaultsStore& defaults, AudioRecordingService& recorder, QObject* parent = nullptr);

    QString activeLanguageName() const;
    QVariantList activeChoices() const;
    QString selectionLabel() const;
    QVariantList selectionChoices() const;
    QString selectedNames() const;
    QString switchingSentence() const;
    QVariantList devices() const;

    Q_INVOKABLE void selectActiveLanguage(const QString& code);
    Q_INVOKABLE void toggleLanguageSelection(const QString& code);
    Q_INVOKABLE void selectDevice(const QString& id);
    Q_INVOKABLE void refreshDevices();

signals:
    void languagesChanged();
    void devicesChanged();

private:
    QStringList selectedCodes() const;

    DefaultsStore& defaults_;
    AudioRecordingService& recorder_;
};
