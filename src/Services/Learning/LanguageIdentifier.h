#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The platform's identification of the language a text is written in. Implementations are
// stateless and may be called from any thread at once.
class LanguageIdentifier {
public:
    struct Guess {
        // The identifier's own code for the language ("en", "no", "zh-Hant").
        QString code;
        // How sure the identifier is, 0 … 1.
        double probability = 0;
    };

    virtual ~LanguageIdentifier() = default;

    // The single most likely language of the text, or nothing when the identifier cannot tell.
    // `hints` are normalised language codes the text is likely to be in; "no" stands for both
    // written Norwegians.
    virtual std::optional<Guess> mostLikely(const QString& text, const QStringList& hints) const = 0;

    // The identifier the app uses, shared for the life of the app.
    static const LanguageIdentifier& standard();
};
