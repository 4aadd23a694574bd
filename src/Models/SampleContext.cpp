#include "Models/SampleContext.h"

#include "Utilities/TextMetrics.h"

namespace {

constexpr qsizetype beforeLength = 4000;
constexpr qsizetype afterLength = 2000;
constexpr qsizetype nearbyLength = 6000;
constexpr qsizetype windowLength = 160;

}

SampleContext::SampleContext(const QString& before, const QString& after, const QString& nearby,
                             const std::optional<QString>& window, const QDateTime& expires)
    : before(TextMetrics::lastGraphemes(before, beforeLength))
    , after(TextMetrics::firstGraphemes(after, afterLength))
    , nearby(TextMetrics::lastGraphemes(nearby, nearbyLength))
    , expires(expires)
{
    const QString title = TextMetrics::firstGraphemes(window.value_or(QString()).trimmed(), windowLength);
    if (!title.isEmpty()) {
        this->window = title;
    }
}

bool SampleContext::isEmpty() const
{
    return before.isEmpty() && after.isEmpty() && nearby.isEmpty();
}

void to_json(Json::json& j, const SampleContext& context)
{
    j = Json::json {
        {"before", context.before},
        {"after", context.after},
        {"nearby", context.nearby},
        {"expires", context.expires},
    };
    if (context.window) {
        j["window"] = *context.window;
    }
}

void from_json(const Json::json& j, SampleContext& context)
{
    context.before = Json::strictValue<QString>(j.at("before"));
    context.after = Json::strictValue<QString>(j.at("after"));
    context.nearby = Json::strictValue<QString>(j.at("nearby"));
    context.window = Json::optionalField<QString>(j, "window");
    context.expires = Json::strictValue<QDateTime>(j.at("expires"));
}
