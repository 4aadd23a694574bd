#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class DesktopApps;
class RewritingSettingsModel;

// The picker of installed apps to leave out, shared by the setup guide's privacy step and the
// Privacy tab: a search, the apps matching it, and the apps picked, added to the apps never read
// at "Leave out". Tarvik itself is never offered. Main thread only.
class ExcludedAppPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the views that offer to leave out an app.")
    // What the search holds, the shown apps matching it as {id, name, isPicked}, and the ids
    // picked so far in the order they were picked.
    Q_PROPERTY(QString appSearch READ appSearch WRITE setAppSearch NOTIFY changed)
    Q_PROPERTY(QVariantList appChoices READ appChoices NOTIFY changed)
    Q_PROPERTY(QStringList pickedApps READ pickedApps NOTIFY changed)

public:
    ExcludedAppPickerModel(RewritingSettingsModel& settings, DesktopApps& apps, QObject* parent = nullptr);

    QString appSearch() const { return appSearch_; }
    void setAppSearch(const QString& search);
    QVariantList appChoices() const;
    QStringList pickedApps() const { return pickedApps_; }

    // The picker opens afresh: no search, nothing picked.
    Q_INVOKABLE void startPickingApps();
    Q_INVOKABLE void togglePickedApp(const QString& id);
    // Adds the picked apps to the apps never read, in the order picked, leaving out any already
    // there under another letter case.
    Q_INVOKABLE void leaveOutPickedApps();

signals:
    void changed();

private:
    RewritingSettingsModel& settings_;
    DesktopApps& apps_;
    QString appSearch_;
    QStringList pickedApps_;
};
