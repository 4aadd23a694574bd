#pragma once

#include "Platform/Speech/Parakeet/ParakeetModelVersion.h"

#include <QString>
#include <QStringList>

// The Parakeet variants the app knows and the engine's model version behind each.
namespace ParakeetCatalog {

// In catalogue order.
const QStringList& variants();

// Any variant the catalogue does not list means the third version of the 0.6B model.
Speech::ParakeetModelVersion version(const QString& variant);

}
