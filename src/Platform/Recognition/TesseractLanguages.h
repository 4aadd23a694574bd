#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Which of Tesseract's installed language packs ("eng", "nor", "chi_sim") serve the user's
// dictation languages (ISO 639-1 codes such as "nb-NO", or "auto").
namespace TesseractLanguages {

// The two-letter code of the language a pack reads; nothing for packs that are no language
// (orientation, equations) or that the language tables do not know.
std::optional<QString> isoCode(const QString& pack);

// The packs for the dictation languages, in the order of the dictation languages and then of
// the installed packs, joined with "+"; English when none fits.
QString chosen(const QStringList& dictationLanguages, const QStringList& installedPacks);

}
