#include "Views/Components/SetupPrivacyCards.h"

#include "Models/LLMPostProcessingConfiguration.h"

#include <QVariantMap>

std::optional<QString> SetupPrivacyCards::cloud(const LLMPostProcessingConfiguration& configuration, bool hasModel)
{
    return hasModel && isCloud(configuration.provider) ? std::optional(displayName(configuration.provider))
                                                       : std::nullopt;
}

std::vector<SetupPrivacyCards::Card> SetupPrivacyCards::cards(const std::optional<QString>& cloud, bool drafts)
{
    std::vector<Card> cards {
        {SetupPrivacy::everything, QStringLiteral("Everything that helps"),
         QStringLiteral("Tarvik reads the text around your cursor, and text on screen when an app shares little, and "
                        "learns from your dictations and the messages you send."),
         QStringLiteral("Recommended")},
        {SetupPrivacy::writingOnly, QStringLiteral("Only what I am writing"),
         QStringLiteral("Tarvik reads only the field you are writing in, and learns from your dictations."), QString()},
        {SetupPrivacy::minimal, QStringLiteral("Nothing beyond what I ask for"),
         QStringLiteral("Tarvik reads only the field you are writing in, and learns nothing."), QString()},
    };
    if (!cloud) {
        return cards;
    }
    const QString& provider = *cloud;
    cards[0].detail += QStringLiteral(" ") + provider
        + QStringLiteral(" may receive what you type, the text near the cursor, and what Tarvik knows about you.");
    cards[0].badge = QStringLiteral("Recommended if you trust ") + provider;
    cards[1].detail += QStringLiteral(" ") + provider
        + QStringLiteral(" may receive that field, your dictations, and what Tarvik has learned about you.");
    cards[2].detail += QStringLiteral(" ") + provider + QStringLiteral(" receives ")
        + (drafts ? QStringLiteral("only your dictations, and the field you ask a draft for.")
                  : QStringLiteral("only your dictations."));
    return cards;
}

QVariantList SetupPrivacyCards::forView(const std::optional<SetupPrivacy>& selection,
                                        const LLMPostProcessingConfiguration& configuration, bool hasModel, bool drafts)
{
    QVariantList view;
    for (const Card& card : cards(cloud(configuration, hasModel), drafts)) {
        view.append(QVariantMap {{QStringLiteral("preset"), toRaw(card.preset)},
                                 {QStringLiteral("title"), card.title},
                                 {QStringLiteral("detail"), card.detail},
                                 {QStringLiteral("badge"), card.badge},
                                 {QStringLiteral("isSelected"), selection == card.preset}});
    }
    return view;
}
