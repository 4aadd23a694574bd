#pragma once

#include <QString>

// Text made insensitive to letter case, accents and character width, for comparing what people
// write with what they wrote before. Any thread.
namespace TextFolding {

// Full Unicode case folding (no locale rules), full-width and half-width forms mapped to their
// normal forms and non-spacing marks removed, in composed form. "Ärlig ÅPEN" gives "arlig apen",
// ß gives "ss"; letters that are not a base letter with a mark stay (ø, æ), and so do the other
// compatibility forms ("x²"). Stored keys are made with it, so it must never change. Throws
// std::runtime_error when ICU's normalization data is missing.
QString fold(const QString& text);

}
