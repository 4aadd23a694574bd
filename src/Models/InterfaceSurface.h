#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QSet>
#include <QString>
#include <array>
#include <optional>

// The kind of field text is written in. What Tarvik learns is kept apart by it. Stored by its raw
// value, the case name; the declaration order is the order of every list of all kinds.
enum class InterfaceSurface {
    singleLine,
    chat,
    document,
    slide,
    search,
    terminal,
    code,
    general,
};

inline constexpr std::array<InterfaceSurface, 8> allInterfaceSurfaces {
    InterfaceSurface::singleLine, InterfaceSurface::chat,     InterfaceSurface::document, InterfaceSurface::slide,
    InterfaceSurface::search,     InterfaceSurface::terminal, InterfaceSurface::code,     InterfaceSurface::general,
};

QString toRaw(InterfaceSurface surface);
template <>
std::optional<InterfaceSurface> fromRaw<InterfaceSurface>(const QString& raw);

// One field of the kind ("Chat or message box"), for place descriptions and model inputs.
QString singularName(InterfaceSurface surface);
// The plural heading ("Chat and message boxes").
QString displayName(InterfaceSurface surface);
// The lower-case phrase that names where text will go in model prompts ("chat and message boxes").
QString promptDescription(InterfaceSurface surface);
// The name of the symbol shown beside the kind.
QString systemImage(InterfaceSurface surface);

// Apps whose text areas are terminals, and apps in which a monospaced text area is still prose,
// not code: their macOS identifiers and the desktop-file ids and window classes of the Linux apps
// of the same kind, all in lower case, so lookups lower-case the identity first. Safe to first use
// from any thread.
const QSet<QString>& terminalApps();
const QSet<QString>& writingApps();

// The kind of a field from its accessibility facts: role and subrole by their accessibility
// names ("AXTextArea"), whether it is editable (unknown counts as editable), its height in points,
// whether the text at the caret is monospaced (false for anything but an editable text area) and
// the owning app's identity. Never `slide`: slide text boxes are given that kind by their reader.
InterfaceSurface classifyInterfaceSurface(const std::optional<QString>& role, const std::optional<QString>& subrole,
                                          std::optional<bool> isEditable, std::optional<double> height,
                                          bool isMonospaced, const std::optional<QString>& bundleIdentifier);

// A single string, the raw value; an unknown raw value fails the enclosing record.
void to_json(Json::json& j, InterfaceSurface surface);
void from_json(const Json::json& j, InterfaceSurface& surface);
