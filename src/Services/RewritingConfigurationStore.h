#pragma once

#include "Models/LLMPostProcessingConfiguration.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class DefaultsStore;

// Keeps the rewriting configuration in "Settings/rewriting.json" of the data folder, with a
// previous copy beside it, and mirrors every saved configuration into the defaults store under
// "llmPostProcessingConfiguration". Stored settings are never silently replaced by defaults:
// a document it cannot use stays untouched, and reading then answers a recovered configuration
// or a read-only one with rewriting off, each with a sentence for the user.
// Used on the main thread only; publishes nothing and logs nothing.
class RewritingConfigurationStore : public QObject {
    Q_OBJECT

public:
    // What reading answers.
    struct Loaded {
        LLMPostProcessingConfiguration configuration;
        std::optional<QString> message; // for the settings page, about a recovery or a blocked state
        bool isReadOnly = false; // the stored settings are protected and saving is refused

        bool operator==(const Loaded&) const = default;
    };

    // Thrown by save when it must not overwrite what is stored; the caller words the failure.
    class StorageError : public std::runtime_error {
    public:
        enum class Case { preservedSettings };

        explicit StorageError(Case errorCase);
        Case errorCase() const { return case_; }

    private:
        Case case_;
    };

    // fileURL is the document's location; without one the store keeps the defaults value alone.
    RewritingConfigurationStore(DefaultsStore& defaults, std::optional<QString> fileURL, bool cachesReads,
                                QObject* parent = nullptr);

    // The store of the app's standard defaults store, with its document and caching on.
    static RewritingConfigurationStore& shared();
    // The shared store for the standard defaults store; for any other, a store of its own with
    // no document and no caching.
    static std::shared_ptr<RewritingConfigurationStore> store(DefaultsStore& defaults);
    // "rewriting.json" in the folder "Settings" of the data folder.
    static QString defaultFileURL();

    // Never throws.
    Loaded load();
    // Forgets the cached answer and reads again.
    Loaded reload();
    // Throws StorageError, PrivateJSONFile::WriteError, or the error of a copy it could not make.
    void save(const LLMPostProcessingConfiguration& configuration);
    // Switches rewriting off and marks the connection unverified before an API key is saved or
    // removed, then awaits the change (a keyring operation of KeychainHelper); the user has to
    // test the connection again either way. Throws what saving or the change throws.
    //
    //     co_await store.changeCredential([&] { return keychain.saveCloudAPIKey(key, provider); });
    QCoro::Task<> changeCredential(std::function<QCoro::Task<>()> change);

private:
    Loaded read();
    Loaded loadPreviousCopy();
    static Loaded blocked(const QString& message);
    void writeDocument(const LLMPostProcessingConfiguration& configuration, const QString& location);
    void storeMirror(const LLMPostProcessingConfiguration& configuration);
    std::optional<LLMPostProcessingConfiguration> mirroredConfiguration() const;

    DefaultsStore& defaults_;
    std::optional<QString> fileURL_;
    bool cachesReads_;
    std::optional<Loaded> cached_;
};
