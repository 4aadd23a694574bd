#include "Views/Screens/Models/ModelsTab.h"

QString toRaw(ModelsTab tab)
{
    switch (tab) {
    case ModelsTab::speech: return QStringLiteral("speech");
    case ModelsTab::rewriting: return QStringLiteral("rewriting");
    case ModelsTab::learning: return QStringLiteral("learning");
    case ModelsTab::writing: return QStringLiteral("writing");
    }
    return {};
}

template <>
std::optional<ModelsTab> fromRaw<ModelsTab>(const QString& raw)
{
    return firstWithRaw<ModelsTab>(raw, allModelsTabs);
}

QString title(ModelsTab tab)
{
    switch (tab) {
    case ModelsTab::speech: return QStringLiteral("Speech to text");
    case ModelsTab::rewriting: return QStringLiteral("Rewriting");
    case ModelsTab::learning: return QStringLiteral("Learning");
    case ModelsTab::writing: return QStringLiteral("Writing");
    }
    return {};
}

QString icon(ModelsTab tab)
{
    switch (tab) {
    case ModelsTab::speech: return QStringLiteral("waveform");
    case ModelsTab::rewriting: return QStringLiteral("text.badge.star");
    case ModelsTab::learning: return QStringLiteral("sparkles");
    case ModelsTab::writing: return QStringLiteral("pencil.line");
    }
    return {};
}
