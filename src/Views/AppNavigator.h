#pragma once

#include "Views/Screens/Knowledge/KnowledgeTab.h"
#include "Views/Screens/Models/ModelsTab.h"
#include "Views/Screens/Settings/SettingsTab.h"
#include "Views/SidebarItem.h"

#include <QObject>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <optional>

class DefaultsStore;

// The main window's navigation state, shared by the sidebar and every page that sends the user
// elsewhere: the page shown, the tab each tabbed page opens on, the dictation the History page is
// to bring into view, and whether the setup guide is open. Nothing is kept across launches.
//
//     AppNavigator::shared().showModels(ModelsTab::rewriting);   // the tab first, then the page
//
// The operations set the tab or focus before the selection, so a page built for the new selection
// finds its tab already set. Every assignment is announced, a repeated one too. QML sees each
// field by its raw value ("" for no selection or focus). Main thread only.
class AppNavigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window's views share the one navigator they are given.")
    Q_PROPERTY(QString selection READ selectionRaw WRITE setSelectionRaw NOTIFY selectionChanged)
    Q_PROPERTY(QString modelsTab READ modelsTabRaw WRITE setModelsTabRaw NOTIFY modelsTabChanged)
    Q_PROPERTY(QString settingsTab READ settingsTabRaw WRITE setSettingsTabRaw NOTIFY settingsTabChanged)
    Q_PROPERTY(QString knowledgeTab READ knowledgeTabRaw WRITE setKnowledgeTabRaw NOTIFY knowledgeTabChanged)
    Q_PROPERTY(QString historyFocus READ historyFocusRaw NOTIFY historyFocusChanged)
    Q_PROPERTY(bool showsSetupGuide READ showsSetupGuide WRITE setShowsSetupGuide NOTIFY showsSetupGuideChanged)

public:
    // The defaults store is where opening the setup guide records its reminder as dismissed.
    explicit AppNavigator(DefaultsStore& defaults, QObject* parent = nullptr);

    static AppNavigator& shared();

    std::optional<SidebarItem> selection() const { return selection_; }
    void setSelection(std::optional<SidebarItem> item);
    ModelsTab modelsTab() const { return modelsTab_; }
    void setModelsTab(ModelsTab tab);
    SettingsTab settingsTab() const { return settingsTab_; }
    void setSettingsTab(SettingsTab tab);
    KnowledgeTab knowledgeTab() const { return knowledgeTab_; }
    void setKnowledgeTab(KnowledgeTab tab);
    std::optional<QUuid> historyFocus() const { return historyFocus_; }
    void setHistoryFocus(std::optional<QUuid> id);
    bool showsSetupGuide() const { return showsSetupGuide_; }
    void setShowsSetupGuide(bool shows);

    void show(SidebarItem item);
    void showKnowledge(KnowledgeTab tab);
    void showModels(ModelsTab tab);
    void showSettings(SettingsTab tab);
    void showHistory(const QUuid& id);
    void showSetupGuide();

    // A title that names no page leaves the selection as it is; "" clears it.
    QString selectionRaw() const;
    void setSelectionRaw(const QString& raw);
    QString modelsTabRaw() const { return toRaw(modelsTab_); }
    void setModelsTabRaw(const QString& raw);
    QString settingsTabRaw() const { return toRaw(settingsTab_); }
    void setSettingsTabRaw(const QString& raw);
    QString knowledgeTabRaw() const { return toRaw(knowledgeTab_); }
    void setKnowledgeTabRaw(const QString& raw);
    QString historyFocusRaw() const;

signals:
    void selectionChanged();
    void modelsTabChanged();
    void settingsTabChanged();
    void knowledgeTabChanged();
    void historyFocusChanged();
    void showsSetupGuideChanged();

private:
    // Announced even when the value stays the same: a page may act on being sent there again.
    template <typename Value>
    void assign(Value& field, Value value, void (AppNavigator::*changed)())
    {
        field = std::move(value);
        emit(this->*changed)();
    }

    DefaultsStore& defaults_;
    std::optional<SidebarItem> selection_ = SidebarItem::home;
    ModelsTab modelsTab_ = ModelsTab::speech;
    SettingsTab settingsTab_ = SettingsTab::general;
    KnowledgeTab knowledgeTab_ = KnowledgeTab::overview;
    std::optional<QUuid> historyFocus_;
    bool showsSetupGuide_ = false;
};
