#pragma once

#include "Utilities/DeleteLater.h"
#include "Views/Screens/Settings/PrivacySettingsTabModel.h"
#include "Views/Screens/Settings/SettingsTab.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The Settings page: its tab strip over the navigator's Settings tab, and the view model of the
// tab shown. A tab's view model is made anew each time the user comes to the tab and let go of
// when they leave it, so what it keeps for itself starts afresh. Main thread only.
class SettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the Settings page's view model.")
    // The shown tab's raw value.
    Q_PROPERTY(QString tab READ tab NOTIFY tabChanged)
    // Set while the Privacy tab is shown.
    Q_PROPERTY(PrivacySettingsTabModel* privacyTab READ privacyTab NOTIFY tabChanged)

public:
    // What the tabs are made over; the navigator is the Privacy tab's too.
    using Collaborators = PrivacySettingsTabModel::Collaborators;

    explicit SettingsViewModel(Collaborators collaborators, QObject* parent = nullptr);
    ~SettingsViewModel() override;

    QString tab() const { return toRaw(shown_); }
    PrivacySettingsTabModel* privacyTab() const { return privacyTab_.get(); }

    // The tab of that raw value; any other text changes nothing.
    Q_INVOKABLE void selectTab(const QString& tab);

signals:
    void tabChanged();

private:
    void show(SettingsTab tab);

    Collaborators services_;
    SettingsTab shown_;
    // Let go of while the tab's view may still be reading it.
    std::unique_ptr<PrivacySettingsTabModel, DeleteLater> privacyTab_;
};
