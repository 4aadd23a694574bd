#pragma once

#include <QObject>
#include <QString>

class RewritingSettingsModel;

// What the rewriting connection tab shows of the connection and does with it: the cloud key
// block, the check and its sentence, the local Ollama server's download and app row, and the
// agent tool's command with its find and choose buttons. Every action goes to the settings
// model; this only words the buttons and says which blocks apply.
class RewritingConnectionSection : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString providerName READ providerName NOTIFY changed)
    Q_PROPERTY(bool usesAPIKey READ usesAPIKey NOTIFY changed)
    Q_PROPERTY(bool isOllama READ isOllama NOTIFY changed)
    Q_PROPERTY(bool isAgentTool READ isAgentTool NOTIFY changed)
    Q_PROPERTY(bool canFindTool READ canFindTool NOTIFY changed)
    Q_PROPERTY(QString command READ command WRITE setCommand NOTIFY changed)
    Q_PROPERTY(QString apiKeyInput READ apiKeyInput WRITE setApiKeyInput NOTIFY changed)
    Q_PROPERTY(QString saveKeyTitle READ saveKeyTitle NOTIFY changed)
    Q_PROPERTY(bool canSaveKey READ canSaveKey NOTIFY changed)
    Q_PROPERTY(bool hasStoredAPIKey READ hasStoredAPIKey NOTIFY changed)
    Q_PROPERTY(bool canTest READ canTest NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(QString connectionMessage READ connectionMessage NOTIFY changed)
    Q_PROPERTY(QString modelToPull READ modelToPull WRITE setModelToPull NOTIFY changed)
    Q_PROPERTY(bool isPullingModel READ isPullingModel NOTIFY changed)
    Q_PROPERTY(QString ollamaButtonTitle READ ollamaButtonTitle NOTIFY changed)

public:
    explicit RewritingConnectionSection(RewritingSettingsModel& settings, QObject* parent = nullptr);

    QString providerName() const;
    bool usesAPIKey() const;
    bool isOllama() const;
    bool isAgentTool() const;
    // The custom command has no usual place to look for it.
    bool canFindTool() const;
    // The agent tool's executable path, as typed.
    QString command() const;
    void setCommand(const QString& path);
    QString apiKeyInput() const;
    void setApiKeyInput(const QString& text);
    QString saveKeyTitle() const;
    bool canSaveKey() const;
    bool hasStoredAPIKey() const;
    // Only a cloud service or agent tool is tested before rewriting uses it.
    bool canTest() const;
    bool isBusy() const;
    QString connectionMessage() const;
    QString modelToPull() const;
    void setModelToPull(const QString& name);
    bool isPullingModel() const;
    QString ollamaButtonTitle() const;

    Q_INVOKABLE void check();
    Q_INVOKABLE void test();
    Q_INVOKABLE void saveKey();
    Q_INVOKABLE void removeKey();
    Q_INVOKABLE void pullModel();
    Q_INVOKABLE void openOllama();
    Q_INVOKABLE void findTool();
    Q_INVOKABLE void chooseTool();

signals:
    void changed();

private:
    RewritingSettingsModel& settings_;
};
