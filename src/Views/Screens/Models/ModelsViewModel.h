#pragma once

#include "Utilities/DeleteLater.h"
#include "Views/Screens/Models/ModelChoiceTabModel.h"
#include "Views/Screens/Models/ModelsTab.h"
#include "Views/Screens/Models/RewritingModelSection.h"
#include "Views/Screens/Models/SpeechModelsTabModel.h"
#include "Views/Screens/Rewriting/RewritingConnectionSection.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class AppNavigator;

// The Models page: a card per tab over the navigator's Models tab, each saying what its tab has
// chosen, and the view models of the tab shown, made anew each time the user comes to the tab and
// let go of when they leave it. Main thread only.
class ModelsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the Models page's view model.")
    // The shown tab's raw value.
    Q_PROPERTY(QString tab READ tab NOTIFY tabChanged)
    // The tab cards, in case order: {id, title, icon, summary}.
    Q_PROPERTY(QVariantList tabCards READ tabCards NOTIFY tabCardsChanged)
    // Whether the page can be seen; each time it comes on screen the connection is looked at.
    Q_PROPERTY(bool isShown READ isShown WRITE setShown NOTIFY isShownChanged)
    // The settings model whose storage notice the page shows.
    Q_PROPERTY(RewritingSettingsModel* settings READ settings CONSTANT)
    // Set while the speech tab is shown.
    Q_PROPERTY(SpeechModelsTabModel* speechTab READ speechTab NOTIFY tabChanged)
    // Both set while the rewriting tab is shown.
    Q_PROPERTY(RewritingConnectionSection* rewritingConnection READ rewritingConnection NOTIFY tabChanged)
    Q_PROPERTY(RewritingModelSection* rewritingModel READ rewritingModel NOTIFY tabChanged)
    // Set while the learning or the writing tab is shown.
    Q_PROPERTY(ModelChoiceTabModel* modelChoiceTab READ modelChoiceTab NOTIFY tabChanged)

public:
    ModelsViewModel(SpeechModelsTabModel::Services speech, RewritingSettingsModel& settings, AppNavigator& navigator,
                    QObject* parent = nullptr);
    ~ModelsViewModel() override;

    QString tab() const { return toRaw(shown_); }
    QVariantList tabCards() const;
    QString summary(ModelsTab tab) const;
    bool isShown() const { return isShown_; }
    void setShown(bool isShown);
    RewritingSettingsModel* settings() const { return &settings_; }
    SpeechModelsTabModel* speechTab() const { return speechTab_.get(); }
    RewritingConnectionSection* rewritingConnection() const { return rewritingConnection_.get(); }
    RewritingModelSection* rewritingModel() const { return rewritingModel_.get(); }
    ModelChoiceTabModel* modelChoiceTab() const { return modelChoiceTab_.get(); }

    // The tab of that raw value; any other text changes nothing.
    Q_INVOKABLE void selectTab(const QString& tab);

signals:
    void tabChanged();
    void tabCardsChanged();
    void isShownChanged();

private:
    void show(ModelsTab tab);

    SpeechModelsTabModel::Services speech_;
    RewritingSettingsModel& settings_;
    AppNavigator& navigator_;
    ModelsTab shown_;
    bool isShown_ = false;
    // Let go of while the tab's view may still be reading them.
    std::unique_ptr<SpeechModelsTabModel, DeleteLater> speechTab_;
    std::unique_ptr<RewritingConnectionSection, DeleteLater> rewritingConnection_;
    std::unique_ptr<RewritingModelSection, DeleteLater> rewritingModel_;
    std::unique_ptr<ModelChoiceTabModel, DeleteLater> modelChoiceTab_;
};
