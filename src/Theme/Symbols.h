#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

// The symbols views name ("globe", "mic.fill", ...), drawn from the bundled icon files.
namespace Symbols {

// The bundled file of a symbol name; none for a name the table lacks, logged once per name.
std::optional<QString> filePath(const QString& name);

// The symbol at the size, its strokes and fills in the tint; a placeholder for an unknown name.
QImage render(const QString& name, const QSize& size, const QColor& tint);

}
