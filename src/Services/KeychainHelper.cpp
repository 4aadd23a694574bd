#include "Services/KeychainHelper.h"

#include "Platform/Secrets/QtKeychainSecretStore.h"
#include "Services/KeychainError.h"
#include "Services/SecretStore.h"
#include "Utilities/AwaitWithin.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

using Error = KeychainError;

// A byte order mark is part of the key like any other character, so none is added or skipped.
constexpr auto keepsEveryCharacter = QStringConverter::Flag::ConvertInitialBom;

QByteArray encoded(const QString& key)
{
    QStringEncoder encoder(QStringConverter::Utf8, keepsEveryCharacter);
    QByteArray bytes = encoder.encode(key);
    // The converter replaces a lone surrogate without always reporting it: only a key that comes
    // back unchanged has a UTF-8 form.
    QStringDecoder decoder(QStringConverter::Utf8, keepsEveryCharacter);
    if (encoder.hasError() || QString(decoder.decode(bytes)) != key) {
        throw Error(Error::Case::unableToConvertToData);
    }
    return bytes;
}

QString decoded(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, keepsEveryCharacter);
    QString key = decoder.decode(bytes);
    // Invalid bytes are replaced, not always reported: only bytes that come back unchanged are UTF-8.
    QStringEncoder encoder(QStringConverter::Utf8, keepsEveryCharacter);
    if (decoder.hasError() || QByteArray(encoder.encode(key)) != bytes) {
        throw Error(Error::Case::unableToConvertToString);
    }
    return key;
}

}

KeychainHelper::KeychainHelper(SecretStore& store, QString cloudProviderService, QObject* parent)
    : QObject(parent)
    , store_(store)
    , cloudProviderService_(std::move(cloudProviderService))
{
}

KeychainHelper& KeychainHelper::shared()
{
    // Kept for the life of the app: a keyring job may still be running when the app quits.
    static auto* store = new QtKeychainSecretStore();
    static auto* helper = new KeychainHelper(*store, QStringLiteral("no.kelmora.tarvik.cloud-refinement"));
    return *helper;
}

QCoro::Task<> KeychainHelper::saveCloudAPIKey(QString key, LLMProvider provider)
{
    co_await store_.write(cloudProviderService_, toRaw(provider), encoded(key));
}

QCoro::Task<QString> KeychainHelper::readCloudAPIKey(LLMProvider provider)
{
    const QByteArray bytes = co_await store_.read(cloudProviderService_, toRaw(provider));
    co_return decoded(bytes);
}

QCoro::Task<bool> KeychainHelper::hasCloudAPIKey(LLMProvider provider)
{
    try {
        co_await readCloudAPIKey(provider);
        co_return true;
    } catch (const Error&) {
        co_return false;
    }
}

QCoro::Task<bool> KeychainHelper::hasStoredCloudAPIKey(LLMProvider provider)
{
    try {
        co_return co_await store_.contains(cloudProviderService_, toRaw(provider));
    } catch (const Error&) {
        co_return false;
    }
}

QCoro::Task<> KeychainHelper::deleteCloudAPIKey(LLMProvider provider)
{
    try {
        co_await store_.remove(cloudProviderService_, toRaw(provider));
    } catch (const Error& error) {
        if (error.errorCase() != Error::Case::itemNotFound) {
            throw;
        }
    }
}

QCoro::Task<std::optional<QString>> KeychainHelper::cloudAPIKeyForRequest(LLMProvider provider,
                                                                          std::chrono::milliseconds bound)
{
    try {
        co_return co_await awaitWithin(readCloudAPIKey(provider), bound);
    } catch (const Error&) {
        co_return std::nullopt;
    }
}
