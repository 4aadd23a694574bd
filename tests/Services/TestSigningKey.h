#pragma once

#include <QByteArray>
#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

// An Ed25519 key pair made for one test; the private half never leaves the test's memory.
class TestSigningKey {
public:
    TestSigningKey()
        : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free)
    {
        if (!key_) {
            throw std::runtime_error("cannot make a signing key");
        }
    }

    QByteArray publicKey() const
    {
        QByteArray raw(32, '\0');
        size_t size = static_cast<size_t>(raw.size());
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &size);
        return raw;
    }

    // The base64 text of the signature, as a ".sig" file holds it.
    QByteArray sign(const QByteArray& message) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        size_t size = static_cast<size_t>(signature.size());
        if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1
            || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                              reinterpret_cast<const unsigned char*>(message.constData()),
                              static_cast<size_t>(message.size()))
                != 1) {
            throw std::runtime_error("cannot sign");
        }
        return signature.toBase64();
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};
