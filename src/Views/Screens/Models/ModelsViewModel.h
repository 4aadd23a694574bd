#pragma once

#include "Utilities/DeleteLater.h"
#include "Views/Screens/Models/ModelsTab.h"
#include "Views/Screens/Models/SpeechModelsTabModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class AppNavigator;

// The Models page: its tab strip over the navigator's Models tab, and the view model of the tab
// shown, made anew each time the user comes to the tab and let go of when they leave it. Main
// thread only.
class ModelsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the Models page's view model.")
    // The shown tab's raw value.
    Q_PROPERTY(QString tab READ tab NOTIFY tabChanged)
    // Set while the speech tab is shown.
    Q_PROPERTY(SpeechModelsTabModel* speechTab READ speechTab NOTIFY tabChanged)

public:
    ModelsViewModel(SpeechModelsTabModel::Services speech, AppNavigator& navigator, QObject* parent = nullptr);
    ~ModelsViewModel() override;

    QString tab() const { return toRaw(shown_); }
    SpeechModelsTabModel* speechTab() const { return speechTab_.get(); }

    // The tab of that raw value; any other text changes nothing.
    Q_INVOKABLE void selectTab(const QString& tab);

signals:
    void tabChanged();

private:
    void show(ModelsTab tab);

    SpeechModelsTabModel::Services speech_;
    AppNavigator& navigator_;
    ModelsTab shown_;
    // Let go of while the tab's view may still be reading it.
    std::unique_ptr<SpeechModelsTabModel, DeleteLater> speechTab_;
};
