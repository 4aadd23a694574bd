#include "Utilities/AppLogger.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace AppLogger {

namespace {

constexpr const char* subsystem = "no.kelmora.tarvik";

}

const QLoggingCategory& category(const char* name)
{
    static std::mutex mutex;
    // QLoggingCategory keeps the pointer to its name, so the names live in the map beside it.
    static std::map<std::string, std::pair<std::unique_ptr<std::string>, std::unique_ptr<QLoggingCategory>>> categories;
    std::lock_guard lock(mutex);
    auto found = categories.find(name);
    if (found == categories.end()) {
        auto fullName = std::make_unique<std::string>(std::string(subsystem) + "." + name);
        auto logger = std::make_unique<QLoggingCategory>(fullName->c_str());
        found = categories.emplace(name, std::make_pair(std::move(fullName), std::move(logger))).first;
    }
    return *found->second.second;
}

const QLoggingCategory& audio()
{
    return category("Audio");
}
const QLoggingCategory& transcription()
{
    return category("Transcription");
}
const QLoggingCategory& hotkeys()
{
    return category("Hotkeys");
}
const QLoggingCategory& service()
{
    return category("Service");
}
const QLoggingCategory& history()
{
    return category("History");
}
const QLoggingCategory& permissions()
{
    return category("Permissions");
}
const QLoggingCategory& companion()
{
    return category("Companion");
}

void debug(const QString& message, const QLoggingCategory& category)
{
    if (category.isDebugEnabled()) {
        QMessageLogger().debug(category, "🔍 %s", qUtf8Printable(message));
    }
}

void info(const QString& message, const QLoggingCategory& category)
{
    if (category.isInfoEnabled()) {
        QMessageLogger().info(category, "ℹ️ %s", qUtf8Printable(message));
    }
}

void warning(const QString& message, const QLoggingCategory& category)
{
    if (category.isCriticalEnabled()) {
        QMessageLogger().critical(category, "⚠️ %s", qUtf8Printable(message));
    }
}

void error(const QString& message, const std::optional<QString>& error, const QLoggingCategory& category)
{
    if (!category.isCriticalEnabled()) {
        return;
    }
    if (error) {
        QMessageLogger().critical(category, "❌ %s: %s", qUtf8Printable(message), qUtf8Printable(*error));
    } else {
        QMessageLogger().critical(category, "❌ %s", qUtf8Printable(message));
    }
}

}
