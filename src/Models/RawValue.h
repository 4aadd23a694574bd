#pragma once

#include <QString>
#include <optional>

// Enumerations stored by a raw text value read it back with fromRaw<Type>(text), which each
// such type specializes next to its own toRaw overload. Nothing for a text that names no case.
template <typename Enum>
std::optional<Enum> fromRaw(const QString& raw);
