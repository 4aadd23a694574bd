#pragma once

#include "Models/LLMProvider.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <tuple>

class RewritingSettingsModel;

// The connection card of the rewriting tab: the provider picker, the address of a local server
// or cloud service with its check, the cloud key, the local Ollama program, the agent tool's
// command with its sign-in and privacy note, and the sentence of the last connection action.
// Every action goes to the settings model; this only words the card and says which blocks
// apply. Main thread only.
class RewritingConnectionSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Models page makes the rewriting tab's connection card.")
    Q_PROPERTY(QVariantList providerEntries READ providerEntries CONSTANT)
    Q_PROPERTY(int providerIndex READ providerIndex NOTIFY changed)
    Q_PROPERTY(QString providerName READ providerName NOTIFY changed)
    Q_PROPERTY(bool showsEndpoint READ showsEndpoint NOTIFY changed)
    Q_PROPERTY(QString endpointLabel READ endpointLabel NOTIFY changed)
    Q_PROPERTY(QString endpoint READ endpoint WRITE setEndpoint NOTIFY changed)
    Q_PROPERTY(bool isEndpointEditable READ isEndpointEditable NOTIFY changed)
    Q_PROPERTY(bool showsRefresh READ showsRefresh NOTIFY changed)
    Q_PROPERTY(QString refreshTitle READ refreshTitle NOTIFY changed)
    Q_PROPERTY(bool canRefresh READ canRefresh NOTIFY changed)
    Q_PROPERTY(QString endpointHelp READ endpointHelp NOTIFY changed)
    Q_PROPERTY(bool usesAPIKey READ usesAPIKey NOTIFY changed)
    Q_PROPERTY(QString apiKeyInput READ apiKeyInput WRITE setApiKeyInput NOTIFY changed)
    Q_PROPERTY(QString keyPlaceholder READ keyPlaceholder NOTIFY changed)
    Q_PROPERTY(QString saveKeyTitle READ saveKeyTitle NOTIFY changed)
    Q_PROPERTY(bool canSaveKey READ canSaveKey NOTIFY changed)
    Q_PROPERTY(bool hasStoredAPIKey READ hasStoredAPIKey NOTIFY changed)
    Q_PROPERTY(QString keyNote READ keyNote NOTIFY changed)
    Q_PROPERTY(bool isOllama READ isOllama NOTIFY changed)
    Q_PROPERTY(QString ollamaButtonTitle READ ollamaButtonTitle NOTIFY changed)
    Q_PROPERTY(QString ollamaButtonSymbol READ ollamaButtonSymbol NOTIFY changed)
    Q_PROPERTY(QString ollamaHint READ ollamaHint NOTIFY changed)
    Q_PROPERTY(bool isAgentTool READ isAgentTool NOTIFY changed)
    Q_PROPERTY(bool canFindTool READ canFindTool NOTIFY changed)
    Q_PROPERTY(QString findTitle READ findTitle NOTIFY changed)
    Q_PROPERTY(bool canFind READ canFind NOTIFY changed)
    Q_PROPERTY(QString command READ command WRITE setCommand NOTIFY changed)
    Q_PROPERTY(QString commandPlaceholder READ commandPlaceholder NOTIFY changed)
    Q_PROPERTY(QString commandAccessibleName READ commandAccessibleName NOTIFY changed)
    Q_PROPERTY(bool isCustomCommand READ isCustomCommand NOTIFY changed)
    Q_PROPERTY(QString arguments READ arguments WRITE setArguments NOTIFY changed)
    Q_PROPERTY(QString disclosureText READ disclosureText NOTIFY changed)
    Q_PROPERTY(QString fileAccessWarning READ fileAccessWarning NOTIFY changed)
    Q_PROPERTY(QString connectionMessage READ connectionMessage NOTIFY changed)
    Q_PROPERTY(QString messageColorRole READ messageColorRole NOTIFY changed)

public:
    explicit RewritingConnectionSection(RewritingSettingsModel& settings, QObject* parent = nullptr);

    // The picker's entries: a heading (`isHeader`, `title`) before each kind of provider, then
    // its providers (`title`, `provider` the raw value) in the app's order.
    QVariantList providerEntries() const;
    int providerIndex() const;
    QString providerName() const;

    // The address of a local server or cloud service.
    bool showsEndpoint() const;
    QString endpointLabel() const;
    QString endpoint() const;
    void setEndpoint(const QString& endpoint);
    // The official services always use their own address.
    bool isEndpointEditable() const;
    bool showsRefresh() const;
    QString refreshTitle() const;
    bool canRefresh() const;
    QString endpointHelp() const;

    // A cloud service's key: typed here, kept only in the system keyring.
    bool usesAPIKey() const;
    QString apiKeyInput() const;
    void setApiKeyInput(const QString& text);
    QString keyPlaceholder() const;
    QString saveKeyTitle() const;
    bool canSaveKey() const;
    bool hasStoredAPIKey() const;
    QString keyNote() const;

    // The local Ollama program, opened or fetched.
    bool isOllama() const;
    QString ollamaButtonTitle() const;
    QString ollamaButtonSymbol() const;
    QString ollamaHint() const;

    // An agent tool's command.
    bool isAgentTool() const;
    // The custom command has no usual place to look for it.
    bool canFindTool() const;
    QString findTitle() const;
    bool canFind() const;
    // The agent tool's executable path, as typed.
    QString command() const;
    void setCommand(const QString& path);
    QString commandPlaceholder() const;
    QString commandAccessibleName() const;
    bool isCustomCommand() const;
    QString arguments() const;
    void setArguments(const QString& arguments);
    QString disclosureText() const;
    // Empty unless the tool may read files while it stays ready.
    QString fileAccessWarning() const;

    QString connectionMessage() const;
    // The theme colour a status sentence is shown in, by its first word.
    QString messageColorRole() const;
    static QString messageColorRole(const QString& message);

    // Assigns the provider of that raw value; nothing for any other text.
    Q_INVOKABLE void chooseProvider(const QString& raw);
    Q_INVOKABLE void check();
    Q_INVOKABLE void saveKey();
    Q_INVOKABLE void removeKey();
    Q_INVOKABLE void openOllama();
    Q_INVOKABLE void findTool();
    Q_INVOKABLE void chooseTool();

signals:
    void changed();

private:
    LLMProvider provider() const;
    void statePublished();
    // Assigns one edited field, then lets the card read it back: read-only settings put the
    // stored value back.
    template <typename Edit>
    void editConfiguration(Edit edit);

    // The busy flags and the sentence, as last seen.
    using Activity = std::tuple<bool, bool, bool, bool, bool, std::optional<QString>, std::optional<QString>>;

    RewritingSettingsModel& settings_;
    Activity lastActivity_;
};
