#pragma once

#include <QVariantList>

struct SetupKeyGuide;

// The key guide's reference as a dictation key reference shows it.
namespace SetupKeyReference {

// Each section {title, lines: [{key, gesture, detail}]}, in order; an absent key or gesture is "".
QVariantList sections(const SetupKeyGuide& guide);

}
