#pragma once

#include <QLoggingCategory>
#include <QString>
#include <optional>

// The one way the app writes diagnostics: the platform logger under "no.kelmora.tarvik", one
// category per area, four levels with fixed message shapes. Warnings go out at the error level.
namespace AppLogger {

const QLoggingCategory& audio();
const QLoggingCategory& transcription();
const QLoggingCategory& hotkeys();
const QLoggingCategory& service();
const QLoggingCategory& history();
const QLoggingCategory& permissions();
const QLoggingCategory& companion();

// Further categories on the same subsystem ("Learning", "Settings", ...), created on first use
// and kept for the life of the process.
const QLoggingCategory& category(const char* name);

void debug(const QString& message, const QLoggingCategory& category);
void info(const QString& message, const QLoggingCategory& category);
void warning(const QString& message, const QLoggingCategory& category);
void error(const QString& message, const std::optional<QString>& error, const QLoggingCategory& category);

}
