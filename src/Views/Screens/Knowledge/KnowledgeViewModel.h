#pragma once

#include "Utilities/DeleteLater.h"
#include "Views/Screens/Knowledge/KnowledgeTab.h"
#include "Views/Screens/Knowledge/KnowledgeWordsTabModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The Knowledge page: its tab strip over the navigator's Knowledge tab, and the view model of the
// tab shown. A tab's view model is made anew each time the user comes to the tab, and let go of
// when they leave it, so its own state starts cleared. Main thread only.
class KnowledgeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the Knowledge page's view model.")
    // The shown tab's raw value.
    Q_PROPERTY(QString tab READ tab NOTIFY tabChanged)
    // Set while the Words tab is shown.
    Q_PROPERTY(KnowledgeWordsTabModel* wordsTab READ wordsTab NOTIFY tabChanged)

public:
    // What the tabs are made over.
    using Collaborators = KnowledgeWordsTabModel::Collaborators;

    explicit KnowledgeViewModel(Collaborators collaborators, QObject* parent = nullptr);
    ~KnowledgeViewModel() override;

    QString tab() const { return toRaw(shown_); }
    KnowledgeWordsTabModel* wordsTab() const { return wordsTab_.get(); }

    // The tab of that raw value; any other text changes nothing.
    Q_INVOKABLE void selectTab(const QString& tab);

signals:
    void tabChanged();

private:
    void show(KnowledgeTab tab);

    Collaborators services_;
    KnowledgeTab shown_;
    // Let go of while the tab's view may still be reading it.
    std::unique_ptr<KnowledgeWordsTabModel, DeleteLater> wordsTab_;
};
