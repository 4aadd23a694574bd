#include "InMemorySecretStore.h"
#include "Services/KeychainHelper.h"
#include "Services/RewritingConfigurationStore.h"
#include "Support/AwaitTask.h"
#include "Support/TemporaryFolder.h"
#include "Support/UuidTextForms.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/PrivateJSONFile.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Store = RewritingConfigurationStore;

const QString mirrorKey = "llmPostProcessingConfiguration";

const QString newerMessage = "A newer Tarvik saved your rewriting settings. Update Tarvik to use them. The saved "
                             "settings have not been changed.";
const QString inaccessibleMessage =
    "Tarvik cannot read your saved rewriting settings. They have not been changed. Check that your account can open "
    "the Tarvik folder in ~/.local/share.";
const QString unusableMirrorMessage =
    "Tarvik could not read your saved rewriting settings. They have been kept untouched, not replaced with defaults.";
const QString unsavedCopyMessage =
    "Your rewriting settings are still in Tarvik's preferences, but Tarvik could not save its separate copy. Check "
    "the space and permissions for ~/.local/share.";
const QString recoveredMessage =
    "Tarvik recovered the previous saved rewriting settings. The unreadable copy will be kept separately when you next "
    "save a change.";
const QString testAgain = " Test the connection before using it again.";
const QString nothingRecoveredMessage =
    "Tarvik could not read your rewriting settings or their previous copy. Both have been kept untouched. Rewriting is "
    "off until they can be recovered.";

LLMPostProcessingConfiguration configured(LLMProvider provider, const QString& model = "a-model")
{
    LLMPostProcessingConfiguration configuration;
    configuration.isEnabled = true;
    configuration.provider = provider;
    configuration.endpoint = defaultEndpoint(provider);
    configuration.model = model;
    configuration.isCloudConnectionVerified = isCloud(provider);
    return configuration;
}

QByteArray documentBytes(const LLMPostProcessingConfiguration& configuration, const Json::json& version = 1)
{
    return Json::dump(Json::json {{"version", version}, {"configuration", configuration}});
}

std::optional<LLMPostProcessingConfiguration> documentConfiguration(const QByteArray& bytes)
{
    const auto document = Json::parse(bytes);
    if (!document || !document->contains("configuration") || document->value("version", 0) != 1) {
        return std::nullopt;
    }
    return (*document)["configuration"].get<LLMPostProcessingConfiguration>();
}

class RewritingConfigurationStoreTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    QString documentPath = folder.filePath("Settings/rewriting.json");
    Store store {defaults, documentPath, true};

    void writeSettingsFile(const QString& name, const QByteArray& bytes)
    {
        folder.writeFile("Settings/" + name, bytes);
    }
    QByteArray settingsFile(const QString& name) const { return folder.readFile("Settings/" + name); }
    QStringList settingsFiles() const { return folder.entries("Settings"); }
    void mirror(const LLMPostProcessingConfiguration& configuration)
    {
        defaults.setValue(mirrorKey, Json::dump(Json::json(configuration)));
    }
    std::optional<LLMPostProcessingConfiguration> mirrored() const
    {
        const auto bytes = defaults.dataValue(mirrorKey);
        return bytes ? std::optional(Json::json::parse(bytes->toStdString()).get<LLMPostProcessingConfiguration>())
                     : std::nullopt;
    }
    // The names of the copies set aside, with the fresh identifier checked and taken out.
    QStringList unreadableCopies() const
    {
        static const QRegularExpression pattern(
            R"(^(.+)\.unreadable-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\.json$)");
        QStringList copies;
        for (const QString& name : settingsFiles()) {
            if (name.contains(".unreadable-")) {
                const auto match = pattern.match(name);
                EXPECT_TRUE(match.hasMatch()) << name.toStdString();
                copies << match.captured(1);
            }
        }
        return copies;
    }
    QString onlyCopyOf(const QString& stem) const
    {
        const auto names = QDir(folder.filePath("Settings")).entryList({stem + ".unreadable-*.json"});
        EXPECT_EQ(names.size(), 1);
        return names.value(0);
    }
};

}

TEST_F(RewritingConfigurationStoreTest, FreshInstallationAnswersTheFallbackAndWritesOnlyOnAChange)
{
    const Store::Loaded loaded = store.load();
    EXPECT_EQ(loaded, Store::Loaded());
    EXPECT_FALSE(folder.exists("Settings"));

    store.save(LLMPostProcessingConfiguration());
    EXPECT_FALSE(folder.exists("Settings"));
    EXPECT_FALSE(defaults.contains(mirrorKey));

    const auto chosen = configured(LLMProvider::ollama, "llama3");
    store.save(chosen);
    EXPECT_EQ(documentConfiguration(settingsFile("rewriting.json")), chosen);
    EXPECT_EQ(documentConfiguration(settingsFile("rewriting.previous.json")), LLMPostProcessingConfiguration());
    EXPECT_EQ(mirrored(), chosen);
    EXPECT_EQ(store.load(), (Store::Loaded {chosen, std::nullopt, false}));
    EXPECT_EQ(posixMode(folder.filePath("Settings")), 0700u);
    EXPECT_EQ(posixMode(documentPath), 0600u);
    EXPECT_EQ(posixMode(folder.filePath("Settings/rewriting.previous.json")), 0600u);

    // Saving what is stored writes nothing and leaves the mirror alone.
    defaults.remove(mirrorKey);
    const QByteArray before = settingsFile("rewriting.json");
    store.save(chosen);
    EXPECT_FALSE(defaults.contains(mirrorKey));
    EXPECT_EQ(settingsFile("rewriting.json"), before);
    EXPECT_EQ(settingsFiles(), QStringList({"rewriting.json", "rewriting.previous.json"}));
}

TEST_F(RewritingConfigurationStoreTest, EachSaveKeepsTheConfigurationBeforeItAsThePreviousCopy)
{
    const auto first = configured(LLMProvider::ollama, "first");
    const auto second = configured(LLMProvider::anthropic, "second");
    store.save(first);
    store.save(second);
    EXPECT_EQ(documentConfiguration(settingsFile("rewriting.json")), second);
    EXPECT_EQ(documentConfiguration(settingsFile("rewriting.previous.json")), first);
    EXPECT_EQ(mirrored(), second);
}

TEST_F(RewritingConfigurationStoreTest, OlderDefaultsValueMovesIntoTheDocument)
{
    const auto saved = configured(LLMProvider::groq);
    mirror(saved);
    EXPECT_EQ(store.load(), (Store::Loaded {saved, std::nullopt, false}));
    const auto document = Json::parse(settingsFile("rewriting.json"));
    ASSERT_TRUE(document);
    EXPECT_EQ((*document)["version"], 1);
    EXPECT_EQ((*document)["configuration"].get<LLMPostProcessingConfiguration>(), saved);
}

TEST_F(RewritingConfigurationStoreTest, UnusableDefaultsValueIsKeptAndBlocksSaving)
{
    const QVariant unusable[] = {QVariant(QByteArray("{nope")), QVariant(QByteArray(R"({"provider":"nobody"})")),
                                 QVariant(QStringLiteral("{}")), QVariant(qint64(1))};
    for (const QVariant& value : unusable) {
        SCOPED_TRACE(value.toString().toStdString());
        defaults.setValue(mirrorKey, value);
        const Store::Loaded loaded = store.reload();
        EXPECT_EQ(loaded, (Store::Loaded {LLMPostProcessingConfiguration(), unusableMirrorMessage, true}));
        EXPECT_THROW(store.save(configured(LLMProvider::ollama)), Store::StorageError);
        EXPECT_EQ(defaults.value(mirrorKey), value);
        EXPECT_FALSE(folder.exists("Settings"));
    }
}

TEST_F(RewritingConfigurationStoreTest, DefaultsValueThatCannotBeCopiedIsAnsweredReadOnly)
{
    folder.writeFile("Settings", "a file where the folder should be");
    const auto saved = configured(LLMProvider::ollama);
    mirror(saved);
    EXPECT_EQ(store.load(), (Store::Loaded {saved, unsavedCopyMessage, true}));
    EXPECT_THROW(store.save(configured(LLMProvider::openAI)), Store::StorageError);
    EXPECT_EQ(mirrored(), saved);
}

TEST_F(RewritingConfigurationStoreTest, NewerOrInaccessibleDocumentIsLeftUntouched)
{
    const QByteArray newer = documentBytes(configured(LLMProvider::openAI), 2);
    writeSettingsFile("rewriting.json", newer);
    mirror(configured(LLMProvider::ollama));
    EXPECT_EQ(store.load(), (Store::Loaded {LLMPostProcessingConfiguration(), newerMessage, true}));
    try {
        store.save(configured(LLMProvider::groq));
        ADD_FAILURE() << "saving over a newer document";
    } catch (const Store::StorageError& error) {
        EXPECT_EQ(error.errorCase(), Store::StorageError::Case::preservedSettings);
    }
    EXPECT_EQ(settingsFile("rewriting.json"), newer);
    EXPECT_EQ(settingsFiles(), QStringList({"rewriting.json"}));
    EXPECT_EQ(mirrored(), configured(LLMProvider::ollama));

    QDir().remove(documentPath);
    QDir().mkpath(documentPath);
    EXPECT_EQ(store.reload(), (Store::Loaded {LLMPostProcessingConfiguration(), inaccessibleMessage, true}));
    EXPECT_THROW(store.save(configured(LLMProvider::groq)), Store::StorageError);
}

TEST_F(RewritingConfigurationStoreTest, WhatCountsAsAReadableDocument)
{
    const auto saved = configured(LLMProvider::ollama, "kept");
    const auto previous = configured(LLMProvider::ollama, "previous");
    writeSettingsFile("rewriting.previous.json", documentBytes(previous));
    struct Case {
        const char* name;
        QByteArray bytes;
        bool readable;
    };
    const QByteArray configuration = Json::dump(Json::json(saved));
    const Case cases[] = {
        {"version 1", documentBytes(saved, 1), true},
        {"version 0", documentBytes(saved, 0), true},
        {"no version", R"({"configuration":)" + configuration + "}", false},
        {"version as text", documentBytes(saved, "1"), false},
        {"version with a fraction", documentBytes(saved, 1.5), false},
        {"no configuration", R"({"version":1})", false},
        {"configuration not an object", R"({"version":1,"configuration":[]})", false},
        {"a key of the wrong type", R"({"version":1,"configuration":{"timeoutSeconds":"30"}})", false},
        {"not JSON", "{\"version\":1,", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettingsFile("rewriting.json", c.bytes);
        const Store::Loaded loaded = store.reload();
        EXPECT_EQ(loaded.configuration, c.readable ? saved : previous);
        EXPECT_EQ(loaded.message.has_value(), !c.readable);
        EXPECT_FALSE(loaded.isReadOnly);
        // Reading never moves or changes the document.
        EXPECT_EQ(settingsFile("rewriting.json"), c.bytes);
    }
}

TEST_F(RewritingConfigurationStoreTest, RecoveryFromThePreviousCopySwitchesCloudProvidersOff)
{
    writeSettingsFile("rewriting.json", "garbage");
    struct Case {
        LLMProvider provider;
        bool staysEnabled;
    };
    const Case cases[] = {
        {LLMProvider::ollama, true},      {LLMProvider::openAICompatible, true},
        {LLMProvider::anthropic, false},  {LLMProvider::customOpenAICompatible, false},
        {LLMProvider::claudeCode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toRaw(c.provider).toStdString());
        const auto previous = configured(c.provider);
        writeSettingsFile("rewriting.previous.json", documentBytes(previous));
        const Store::Loaded loaded = store.reload();
        auto expected = previous;
        expected.isEnabled = c.staysEnabled;
        expected.isCloudConnectionVerified = false;
        EXPECT_EQ(loaded.configuration, expected);
        EXPECT_EQ(loaded.message, c.staysEnabled ? recoveredMessage : recoveredMessage + testAgain);
        EXPECT_FALSE(loaded.isReadOnly);
    }
    EXPECT_EQ(settingsFile("rewriting.json"), "garbage");
}

TEST_F(RewritingConfigurationStoreTest, RecoveryFallsBackToTheDefaultsValue)
{
    writeSettingsFile("rewriting.json", "garbage");
    const auto saved = configured(LLMProvider::openRouter);
    mirror(saved);
    auto expected = saved;
    expected.isEnabled = false;
    expected.isCloudConnectionVerified = false;

    const QByteArray unusablePrevious[] = {
        QByteArray(), // missing
        "garbage", // unreadable
    };
    for (const QByteArray& previous : unusablePrevious) {
        if (previous.isNull()) {
            QDir().remove(folder.filePath("Settings/rewriting.previous.json"));
        } else {
            writeSettingsFile("rewriting.previous.json", previous);
        }
        EXPECT_EQ(store.reload(), (Store::Loaded {expected, recoveredMessage + testAgain, false}));
    }

    defaults.remove(mirrorKey);
    EXPECT_EQ(store.reload(), (Store::Loaded {LLMPostProcessingConfiguration(), nothingRecoveredMessage, true}));
    EXPECT_THROW(store.save(configured(LLMProvider::ollama)), Store::StorageError);
    EXPECT_EQ(settingsFile("rewriting.json"), "garbage");
    EXPECT_EQ(settingsFile("rewriting.previous.json"), "garbage");
}

TEST_F(RewritingConfigurationStoreTest, FirstSaveAfterARecoveryKeepsTheUnreadableBytesAside)
{
    const QByteArray bad = R"({"version":1,"configuration":{"provider":"someday"}})";
    writeSettingsFile("rewriting.json", bad);
    const auto previous = configured(LLMProvider::anthropic);
    writeSettingsFile("rewriting.previous.json", documentBytes(previous));
    const auto restored = store.load().configuration;

    const auto chosen = configured(LLMProvider::ollama, "new");
    store.save(chosen);
    EXPECT_EQ(unreadableCopies(), QStringList({"rewriting"}));
    EXPECT_EQ(settingsFile(onlyCopyOf("rewriting")), bad);
    EXPECT_EQ(posixMode(folder.filePath("Settings/" + onlyCopyOf("rewriting"))), 0600u);
    EXPECT_EQ(documentConfiguration(settingsFile("rewriting.previous.json")), restored);
    EXPECT_EQ(documentConfiguration(settingsFile("rewriting.json")), chosen);
    EXPECT_EQ(store.load(), (Store::Loaded {chosen, std::nullopt, false}));

    // Once the document reads again, later saves set nothing more aside.
    store.save(configured(LLMProvider::ollama, "newer"));
    EXPECT_EQ(unreadableCopies(), QStringList({"rewriting"}));
}

TEST_F(RewritingConfigurationStoreTest, UnreadablePreviousCopyIsKeptAsideBeforeItIsReplaced)
{
    const auto current = configured(LLMProvider::ollama, "current");
    writeSettingsFile("rewriting.json", documentBytes(current));
    writeSettingsFile("rewriting.previous.json", "not a document");

    const auto chosen = configured(LLMProvider::ollama, "chosen");
    store.save(chosen);
    EXPECT_EQ(unreadableCopies(), QStringList({"rewriting.previous"}));
    EXPECT_EQ(settingsFile(onlyCopyOf("rewriting.previous")), "not a document");
    EXPECT_EQ(documentConfiguration(settingsFile("rewriting.previous.json")), current);
    EXPECT_EQ(documentConfiguration(settingsFile("rewriting.json")), chosen);
}

TEST_F(RewritingConfigurationStoreTest, BothBadDocumentsAreKeptWhenRecoveringFromTheDefaultsValue)
{
    writeSettingsFile("rewriting.json", "bad current");
    writeSettingsFile("rewriting.previous.json", "bad previous");
    mirror(configured(LLMProvider::ollama, "mirrored"));
    ASSERT_EQ(store.load().configuration, configured(LLMProvider::ollama, "mirrored"));

    store.save(configured(LLMProvider::ollama, "chosen"));
    EXPECT_EQ(settingsFile(onlyCopyOf("rewriting")), "bad current");
    EXPECT_EQ(settingsFile(onlyCopyOf("rewriting.previous")), "bad previous");
    EXPECT_EQ(documentConfiguration(settingsFile("rewriting.previous.json")),
              configured(LLMProvider::ollama, "mirrored"));
}

TEST_F(RewritingConfigurationStoreTest, PreviousCopyThatMustNotBeOverwrittenStopsTheSave)
{
    writeSettingsFile("rewriting.json", "garbage");
    const QByteArray newer = documentBytes(configured(LLMProvider::openAI), 7);
    writeSettingsFile("rewriting.previous.json", newer);
    const auto saved = configured(LLMProvider::ollama);
    mirror(saved);

    EXPECT_EQ(store.load(), (Store::Loaded {saved, recoveredMessage, false}));
    EXPECT_THROW(store.save(configured(LLMProvider::ollama, "other")), Store::StorageError);
    EXPECT_EQ(settingsFile("rewriting.json"), "garbage");
    EXPECT_EQ(settingsFile("rewriting.previous.json"), newer);
    EXPECT_EQ(settingsFiles().size(), 2);
    EXPECT_EQ(mirrored(), saved);
}

TEST_F(RewritingConfigurationStoreTest, PreviousCopyThatCannotBeOpenedStopsTheSave)
{
    const auto current = configured(LLMProvider::ollama, "current");
    writeSettingsFile("rewriting.json", documentBytes(current));
    QDir().mkpath(folder.filePath("Settings/rewriting.previous.json"));
    EXPECT_THROW(store.save(configured(LLMProvider::ollama, "next")), Store::StorageError);
    EXPECT_EQ(documentConfiguration(settingsFile("rewriting.json")), current);
    EXPECT_FALSE(defaults.contains(mirrorKey));
}

TEST_F(RewritingConfigurationStoreTest, FailedWriteKeepsTheMirrorAndTheCachedAnswer)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    const auto current = configured(LLMProvider::ollama, "current");
    store.save(current);
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(folder.filePath("Settings"), readOnly);
    EXPECT_THROW(store.save(configured(LLMProvider::ollama, "next")), PrivateJSONFile::WriteError);
    QFile::setPermissions(folder.filePath("Settings"), readOnly | QFileDevice::WriteOwner);

    EXPECT_EQ(mirrored(), current);
    EXPECT_EQ(store.load(), (Store::Loaded {current, std::nullopt, false}));
    EXPECT_EQ(documentConfiguration(settingsFile("rewriting.json")), current);
}

TEST_F(RewritingConfigurationStoreTest, CachedAnswerChangesOnlyThroughReloadOrSave)
{
    const auto first = configured(LLMProvider::ollama, "first");
    writeSettingsFile("rewriting.json", documentBytes(first));
    EXPECT_EQ(store.load().configuration, first);

    const auto changed = configured(LLMProvider::ollama, "changed on disk");
    writeSettingsFile("rewriting.json", documentBytes(changed));
    EXPECT_EQ(store.load().configuration, first);
    EXPECT_EQ(store.reload().configuration, changed);

    const auto saved = configured(LLMProvider::ollama, "saved");
    store.save(saved);
    EXPECT_EQ(store.load().configuration, saved);
}

TEST_F(RewritingConfigurationStoreTest, StoreForAnotherDefaultsStoreUsesItsValueAlone)
{
    const auto other = Store::store(defaults);
    EXPECT_EQ(other->load(), Store::Loaded());

    const auto saved = configured(LLMProvider::anthropic);
    mirror(saved);
    // No caching: the defaults value is read on every load, and no file is ever written.
    EXPECT_EQ(other->load(), (Store::Loaded {saved, std::nullopt, false}));
    EXPECT_EQ(LLMPostProcessingConfiguration::load(defaults), saved);

    const auto chosen = configured(LLMProvider::ollama);
    other->save(chosen);
    EXPECT_EQ(mirrored(), chosen);
    EXPECT_EQ(other->load().configuration, chosen);

    defaults.setValue(mirrorKey, QByteArray("garbage"));
    EXPECT_EQ(other->load(), (Store::Loaded {LLMPostProcessingConfiguration(), unusableMirrorMessage, true}));
    EXPECT_FALSE(folder.exists("Settings"));
}

TEST_F(RewritingConfigurationStoreTest, ChangingACredentialSwitchesRewritingOffFirst)
{
    InMemorySecretStore secrets;
    KeychainHelper keychain(secrets, "test-service");
    const auto verified = configured(LLMProvider::openAI);
    store.save(verified);

    secrets.hold();
    auto saving = store.changeCredential([&] { return keychain.saveCloudAPIKey("sk-new", LLMProvider::openAI); });
    // The configuration is already off while the keyring is still busy with the key.
    EXPECT_FALSE(store.load().configuration.isEnabled);
    secrets.release();
    awaitTask(std::move(saving));
    EXPECT_EQ(awaitTask(keychain.readCloudAPIKey(LLMProvider::openAI)), "sk-new");
    auto off = verified;
    off.isEnabled = false;
    off.isCloudConnectionVerified = false;
    EXPECT_EQ(documentConfiguration(settingsFile("rewriting.json")), off);

    // A failed change does not bring rewriting back.
    store.save(verified);
    secrets.failure = KeychainError::unexpectedStatus(7, "The keyring is locked.");
    EXPECT_THROW(awaitTask(store.changeCredential([&] { return keychain.deleteCloudAPIKey(LLMProvider::openAI); })),
                 KeychainError);
    EXPECT_EQ(store.reload().configuration, off);
    secrets.failure.reset();
    EXPECT_EQ(awaitTask(keychain.readCloudAPIKey(LLMProvider::openAI)), "sk-new");
}

TEST_F(RewritingConfigurationStoreTest, ChangingACredentialIsRefusedWhileSettingsAreProtected)
{
    writeSettingsFile("rewriting.json", documentBytes(configured(LLMProvider::openAI), 2));
    bool changed = false;
    EXPECT_THROW(awaitTask(store.changeCredential([&]() -> QCoro::Task<> {
                     changed = true;
                     co_return;
                 })),
                 Store::StorageError);
    EXPECT_FALSE(changed);
}

TEST_F(RewritingConfigurationStoreTest, RuleIdentifiersReadOnlyInTheirStandardForm)
{
    const auto previous = configured(LLMProvider::ollama, "previous");
    writeSettingsFile("rewriting.previous.json", documentBytes(previous));
    auto saved = configured(LLMProvider::ollama, "kept");
    saved.appRules = {LLMAppPromptRule {QUuid(), "org.example.editor", "Editor", "Be exact.", true}};
    for (const auto& form : uuidTextForms) {
        SCOPED_TRACE(form.what);
        auto document = Json::json::parse(documentBytes(saved).toStdString());
        document["configuration"]["appRules"][0]["id"] = form.text;
        writeSettingsFile("rewriting.json", Json::dump(document));
        const Store::Loaded loaded = store.reload();
        EXPECT_EQ(loaded.configuration.model, form.readable ? "kept" : "previous");
        EXPECT_EQ(loaded.message.has_value(), !form.readable);
    }

    // A rule with the all-zero identifier that was just saved reads back as saved.
    writeSettingsFile("rewriting.json", documentBytes(previous));
    store.reload();
    store.save(saved);
    EXPECT_EQ(store.reload(), (Store::Loaded {saved, std::nullopt, false}));
}
