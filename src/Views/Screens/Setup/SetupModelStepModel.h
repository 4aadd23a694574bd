#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LocalLLMModel.h"
#include "Models/SetupChoices.h"
#include "Views/Screens/Setup/SetupModelSearch.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

class AppNavigator;
class RewritingConnectionSection;
class RewritingModelSection;
class RewritingSettingsModel;
class SetupGuideModel;

// The setup guide's model step while it is shown: what it finds on this computer (local model
// servers, then installed agent tools) as cards with one recommended, whether the chosen model is
// ready or what is missing, the Rewriting page's connection details on request, and the switch
// that turns rewriting on. Every change goes through the rewriting settings model; the step keeps
// only what it found and whether the details are open.
//
// The search runs once, when the page appears, awaiting each probe in turn; when the step goes
// first, it stops without writing anything. A connection check or download it starts belongs to
// the settings model and finishes even after the step is left. Main thread only.
class SetupModelStepModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the guide for its model page.")
    Q_PROPERTY(bool isLooking READ isLooking NOTIFY changed)
    // {provider (raw), title, detail, badge, isSelected}, in the order found.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(bool foundNothing READ foundNothing NOTIFY changed)
    Q_PROPERTY(QString localAdvice READ localAdvice CONSTANT)
    // "" for no status, else "pulling", "ready", "useListed", "download" or "key".
    Q_PROPERTY(QString statusKind READ statusKind NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY changed)
    // The title of the status's button; empty for none.
    Q_PROPERTY(QString statusAction READ statusAction NOTIFY changed)
    Q_PROPERTY(bool showsSkipNote READ showsSkipNote NOTIFY changed)
    Q_PROPERTY(bool showsDetails READ showsDetails WRITE setShowsDetails NOTIFY changed)
    Q_PROPERTY(bool isRewritingEnabled READ isRewritingEnabled NOTIFY changed)
    Q_PROPERTY(bool canSwitchRewriting READ canSwitchRewriting NOTIFY changed)
    Q_PROPERTY(RewritingConnectionSection* connection READ connection CONSTANT)
    Q_PROPERTY(RewritingModelSection* modelSection READ modelSection CONSTANT)

public:
    // What the search found: a server with its number of models, or an installed agent tool.
    struct Found {
        LLMProvider provider;
        QString detail;
        int models = 0; // 0 for an agent tool

        bool operator==(const Found&) const = default;
    };

    struct Card {
        LLMProvider provider;
        QString title;
        QString detail;
        QString badge; // empty for none
        bool isSelected = false;

        bool operator==(const Card&) const = default;
    };

    struct Status {
        enum class Kind {
            none,
            pulling, // a download runs
            ready,
            useListed, // the server lists models, none of them the configured one
            download, // the server lists no models
            key, // a cloud provider not verified yet
        };
        Kind kind = Kind::none;
        QString text;
        QString icon; // a symbol name; empty for the note's own
        QString action; // the button's title; empty for none

        bool operator==(const Status&) const = default;
    };

    struct StatusFacts {
        LLMPostProcessingConfiguration configuration;
        bool isLooking = false;
        std::vector<Found> found;
        bool isPulling = false;
        QString connectionMessage;
        std::vector<LocalLLMModel> availableModels;
        QString modelSummary; // as the rewriting settings word it
        int ramGB = 1;
    };

    // The servers probed and the tools looked for, in this order.
    static const std::vector<LLMProvider>& localServers();
    static const std::vector<LLMProvider>& agentTools();

    static QString serverDetail(int models);
    static std::optional<LLMProvider> recommended(const std::vector<Found>& found);
    static std::vector<Card> cards(const std::vector<Found>& found, LLMProvider configured);
    static Status status(const StatusFacts& facts);
    // Whether the answers so far use a language model at all; without one the step may be skipped.
    static bool needsModel(const SetupChoices& choices, bool learningUndecided);
    static QString localAdvice(int ramGB);

    SetupModelStepModel(SetupGuideModel& guide, SetupModelSearch search, AppNavigator& navigator,
                        QObject* parent = nullptr);

    const std::vector<Found>& found() const { return found_; }
    bool isLooking() const { return isLooking_; }
    QVariantList cards() const;
    bool foundNothing() const { return !isLooking_ && found_.empty(); }
    QString localAdvice() const;
    Status status() const;
    QString statusKind() const;
    QString statusText() const { return status().text; }
    QString statusIcon() const { return status().icon; }
    QString statusAction() const { return status().action; }
    bool showsSkipNote() const;
    bool showsDetails() const { return showsDetails_; }
    void setShowsDetails(bool shows);
    bool isRewritingEnabled() const;
    bool canSwitchRewriting() const;
    RewritingConnectionSection* connection() const { return connection_; }
    RewritingModelSection* modelSection() const { return modelSection_; }

    // The page came on screen: the connection is refreshed and the search starts.
    Q_INVOKABLE void appeared();
    // Makes a found provider (raw value) the rewriting provider; only Ollama is then checked.
    Q_INVOKABLE void use(const QString& provider);
    // The status's button: uses the first listed model, or downloads the suggested one.
    Q_INVOKABLE void runStatusAction();
    Q_INVOKABLE void getOllama();
    Q_INVOKABLE void setRewritingEnabled(bool enabled);

signals:
    void changed();

private:
    static QCoro::Task<> lookAround(QPointer<SetupModelStepModel> step, SetupModelSearch search);
    void finishSearch(std::vector<Found> found);

    SetupGuideModel& guide_;
    RewritingSettingsModel& settings_;
    SetupModelSearch search_;
    RewritingConnectionSection* connection_;
    RewritingModelSection* modelSection_;
    std::vector<Found> found_;
    bool isLooking_ = true;
    bool showsDetails_ = false;
};
