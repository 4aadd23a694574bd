#include "Services/UpdateSignature.h"

#include "Constants/UpdateSigningKey.h"

#include <memory>
#include <openssl/evp.h>

namespace {

constexpr qsizetype publicKeySize = 32;
constexpr qsizetype signatureSize = 64;

struct FreeKey {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct FreeContext {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}

QByteArray UpdateSignature::signedMessage(const QString& version, const QString& sha256)
{
    return "tarvik-update\n" + version.toUtf8() + '\n' + sha256.toUtf8() + '\n';
}

bool UpdateSignature::verify(const QByteArray& publicKey, const QByteArray& signatureBase64, const QString& version,
                             const QString& sha256)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(signatureBase64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (publicKey.size() != publicKeySize || !decoded || decoded.decoded.size() != signatureSize) {
        return false;
    }
    const std::unique_ptr<EVP_PKEY, FreeKey> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.constData()),
        static_cast<size_t>(publicKey.size())));
    const std::unique_ptr<EVP_MD_CTX, FreeContext> context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    const QByteArray message = signedMessage(version, sha256);
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(decoded.decoded.constData()),
                            static_cast<size_t>(decoded.decoded.size()),
                            reinterpret_cast<const unsigned char*>(message.constData()),
                            static_cast<size_t>(message.size()))
        == 1;
}

QByteArray UpdateSignature::configuredPublicKey()
{
    return QByteArray::fromBase64(QByteArray(BuildConfig::updatePublicKey));
}
