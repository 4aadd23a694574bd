#pragma once

#include "Models/LLMProvider.h"
#include "Models/LocalLLMModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

class AppNavigator;
class RewritingSettingsModel;

// The model card of the rewriting tab: whether rewriting is on, the model a cloud service or
// agent tool is asked for with its test, the local Ollama server's downloads, and the models the
// provider lists with their search, marks and buttons. Every action goes to the settings model;
// the card keeps only the search text and the model waiting for the removal question. Main
// thread only.
class RewritingModelSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Models page makes the rewriting tab's model card.")
    Q_PROPERTY(QString rewritingStatus READ rewritingStatus NOTIFY changed)
    Q_PROPERTY(bool showsModelField READ showsModelField NOTIFY changed)
    Q_PROPERTY(QString modelLabel READ modelLabel NOTIFY changed)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY changed)
    Q_PROPERTY(QString modelPlaceholder READ modelPlaceholder NOTIFY changed)
    Q_PROPERTY(QString modelHelp READ modelHelp NOTIFY changed)
    Q_PROPERTY(QString testTitle READ testTitle NOTIFY changed)
    Q_PROPERTY(bool canTestConnection READ canTestConnection NOTIFY changed)
    Q_PROPERTY(QString updateNotice READ updateNotice NOTIFY changed)
    Q_PROPERTY(bool showsDownload READ showsDownload NOTIFY changed)
    Q_PROPERTY(QString modelToPull READ modelToPull WRITE setModelToPull NOTIFY changed)
    Q_PROPERTY(QString downloadTitle READ downloadTitle NOTIFY changed)
    Q_PROPERTY(bool canDownload READ canDownload NOTIFY changed)
    Q_PROPERTY(QVariantList suggestedDownloads READ suggestedDownloads CONSTANT)
    Q_PROPERTY(bool showsModelList READ showsModelList NOTIFY changed)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY changed)
    Q_PROPERTY(bool isDeletingModel READ isDeletingModel NOTIFY changed)
    Q_PROPERTY(QString emptyListText READ emptyListText NOTIFY changed)
    Q_PROPERTY(bool showsSearch READ showsSearch NOTIFY changed)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY changed)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool showsLocalRuntimeNote READ showsLocalRuntimeNote NOTIFY changed)
    Q_PROPERTY(bool isRemovalPending READ isRemovalPending NOTIFY changed)
    Q_PROPERTY(QString removalTitle READ removalTitle NOTIFY changed)

public:
    // A row of the model list, as the card draws it.
    struct Row {
        LocalLLMModel model;
        bool usedForLearning = false;
        bool loaded = false;
        bool unloading = false; // a spinner stands in place of "Unload"
        bool canUnload = false;
        bool selected = false; // marked "Used for rewriting", with no "Use" button
        bool canUse = false;
        bool showsRemove = false;
        bool canRemove = false;
    };

    RewritingModelSection(RewritingSettingsModel& settings, AppNavigator& navigator, QObject* parent = nullptr);

    QString rewritingStatus() const;

    // The model asked of a cloud service or agent tool.
    bool showsModelField() const;
    QString modelLabel() const;
    QString model() const;
    void setModel(const QString& model);
    QString modelPlaceholder() const;
    QString modelHelp() const;
    QString testTitle() const;
    // An agent tool is tested by its command path alone, so a blank model does not hold it back.
    bool canTestConnection() const;
    // Update advice from the last check of an agent tool; empty without one.
    QString updateNotice() const;

    // A local Ollama server's downloads.
    bool showsDownload() const;
    QString modelToPull() const;
    void setModelToPull(const QString& name);
    QString downloadTitle() const;
    bool canDownload() const;
    QVariantList suggestedDownloads() const;

    // The listed models.
    bool showsModelList() const;
    QString listTitle() const;
    bool isDeletingModel() const;
    // Why no model is listed; empty while some are.
    QString emptyListText() const;
    bool showsSearch() const;
    QString searchPlaceholder() const;
    QString searchQuery() const { return searchQuery_; }
    void setSearchQuery(const QString& query);
    // The models whose name or identifier holds the trimmed query, in the listed order.
    std::vector<LocalLLMModel> filteredModels() const;
    // Says that the query matched nothing; empty otherwise.
    QString noMatchText() const;
    std::vector<Row> modelRows() const;
    QVariantList rows() const;
    bool showsLocalRuntimeNote() const;

    // Removing a model from the Ollama server, asked first.
    bool isRemovalPending() const { return pendingRemoval_.has_value(); }
    QString removalTitle() const;

    Q_INVOKABLE void appeared();
    Q_INVOKABLE void test();
    Q_INVOKABLE void download();
    // Fills in the name to download; starts nothing.
    Q_INVOKABLE void fillDownload(const QString& id);
    Q_INVOKABLE void useModel(const QString& id);
    Q_INVOKABLE void unloadModel(const QString& id);
    Q_INVOKABLE void askToRemove(const QString& id);
    Q_INVOKABLE void confirmRemoval();
    Q_INVOKABLE void cancelRemoval();
    Q_INVOKABLE void openRewriting();

signals:
    void changed();

private:
    LLMProvider provider() const;
    std::optional<LocalLLMModel> listedModel(const QString& id) const;
    void configurationPublished();

    RewritingSettingsModel& settings_;
    AppNavigator& navigator_;
    LLMProvider shownProvider_;
    QString searchQuery_;
    std::optional<LocalLLMModel> pendingRemoval_;
};
