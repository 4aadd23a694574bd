#pragma once

#include "Services/Learning/LanguageIdentifier.h"
#include "Utilities/PreferredLanguages.h"

#include <QString>
#include <QStringList>
#include <optional>

// The language of a message as style measurement counts it: the same normalised codes as
// `StyleMeasure::normalizedLanguage`, so Bokmål and Nynorsk both come out as "no". Pure apart
// from the identifier's own work; any thread.
namespace StyleMeasure {

// The user's preferred languages, in their order, then `adding`, each normalised, without
// repeats and without "auto". The preferred languages are the ones the spell checker follows.
QStringList languageHints(const std::optional<QString>& adding,
                          const QStringList& preferred = PreferredLanguages::names());

// The language of the first 2,000 user-visible characters of the text, when they hold at least 4
// words and the identifier is sure enough; nothing otherwise.
std::optional<QString> language(const QString& text, const QStringList& hints,
                                const LanguageIdentifier& identifier = LanguageIdentifier::standard());

}
