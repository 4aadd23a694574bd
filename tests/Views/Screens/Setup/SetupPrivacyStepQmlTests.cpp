#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Views/Screens/Setup/SetupGuideServices.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Mode = SetupGuideModel::Mode;

// The guide's window on its privacy step, tall enough that the whole page shows.
class SetupPrivacyStepQmlTest : public QmlSceneFixture {
protected:
    void show(Mode mode, const LLMPostProcessingConfiguration& configuration, const std::function<void()>& answer = {})
    {
        services.storeConfiguration(configuration);
        services.makeModel();
        guide = services.make(mode);
        if (answer) {
            answer();
        }
        guide->go(SetupStep::privacy);
        load("import Tarvik\nSetupGuideView {}", QSize(860, 2300),
             {{QStringLiteral("guide"), QVariant::fromValue(guide.get())}});
    }
    bool isShown(const QString& name) const { return item(name) && item(name)->isVisible(); }
    QString summary() const { return item(QStringLiteral("exclusionSummary"))->property("text").toString(); }
    void openDetails()
    {
        if (!isShown(QStringLiteral("privacyDetails"))) {
            click(item(QStringLiteral("privacyDetailsButton")));
        }
        ASSERT_TRUE(isShown(QStringLiteral("privacyDetails")));
    }
    void pickApps(const QStringList& ids)
    {
        click(item(QStringLiteral("leaveOutAppButton")));
        for (const QString& id : ids) {
            const QString name = QStringLiteral("appChoice_") + id;
            ASSERT_TRUE(QTest::qWaitFor([&] { return anywhere(name) && anywhere(name)->isVisible(); }, 5000))
                << id.toStdString();
            click(anywhere(name));
        }
        click(anywhere(QStringLiteral("appPickerLeaveOut")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !anywhere(QStringLiteral("appList")) || !anywhere(QStringLiteral("appList"))->isVisible(); },
            5000));
    }
    void flip(const char* consent)
    {
        QQuickItem* toggle = item(QStringLiteral("consent_") + QString::fromLatin1(consent));
        ASSERT_TRUE(toggle) << consent;
        click(itemNamed(toggle, QStringLiteral("setupToggleSwitch")));
    }

    static LLMPostProcessingConfiguration cloud() { return SetupGuideServices::configured(LLMProvider::openAI); }

    SetupGuideServices services;
    std::unique_ptr<SetupGuideModel> guide;
};

}

TEST_F(SetupPrivacyStepQmlTest, TwoPickedAppsAreNamedInTheSummaryInTheOrderPicked)
{
    services.install(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"));
    services.install(QStringLiteral("org.example.Bank"), QStringLiteral("Bank"));
    services.install(QStringLiteral("org.example.Chat"), QStringLiteral("Chat"));
    show(Mode::firstRun, cloud());
    EXPECT_FALSE(isShown(QStringLiteral("privacyDetails"))) << "while both decisions are open";
    openDetails();

    pickApps({QStringLiteral("org.example.Mail"), QStringLiteral("org.example.Bank")});
    EXPECT_EQ(summary(), QStringLiteral("Left out: Mail, Bank."));
    EXPECT_EQ(services.model->writingContext().excludedBundleIdentifiers,
              (QStringList {"org.example.Mail", "org.example.Bank"}));
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupPrivacyStepQmlTest, AnAppNameThatLooksLikeMarkupIsShownLiterallyAndLoadsNothing)
{
    LoopbackHTTPServer server;
    const QString name = QStringLiteral("<img src=\"%1/icon.png\"> <b>Mail</b>").arg(server.baseURL());
    services.install(QStringLiteral("org.example.Mail"), name);
    show(Mode::revisit, cloud());
    openDetails();
    pickApps({QStringLiteral("org.example.Mail")});

    EXPECT_EQ(summary(), QStringLiteral("Left out: ") + name + QLatin1Char('.'));
    QTest::qWait(300);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupPrivacyStepQmlTest, AConsentSwitchChangesItsOwnConsentAndTheSectionLeavesWhenNoneIsNeeded)
{
    show(Mode::revisit, SetupGuideServices::configured(LLMProvider::openAI, QStringLiteral("model-1"), false), [&] {
        guide->setWritingMode(SetupChoices::WritingMode::draftsWhenAsked);
        guide->setPrivacy(SetupPrivacy::everything);
        guide->withdraw({SetupConsent::notes});
    });
    ASSERT_TRUE(isShown(QStringLiteral("privacyDetails"))) << "the user's own choices show part by part";
    EXPECT_EQ(item(QStringLiteral("privacyDetailsText"))->property("text"), QStringLiteral("Your own choices"));
    ASSERT_TRUE(isShown(QStringLiteral("consentSection")));
    ASSERT_EQ(guide->missingConsents(), std::vector {SetupConsent::notes});

    flip("notes");
    EXPECT_TRUE(guide->missingConsents().empty());
    flip("nearbyText");
    EXPECT_EQ(guide->missingConsents(), std::vector {SetupConsent::nearbyText});
    EXPECT_FALSE(item(QStringLiteral("consent_nearbyText"))->property("isOn").toBool());
    EXPECT_TRUE(item(QStringLiteral("consent_typedText"))->property("isOn").toBool());

    guide->setWritingMode(SetupChoices::WritingMode::dictationOnly);
    click(item(QStringLiteral("privacyPreset_minimal")));
    EXPECT_FALSE(isShown(QStringLiteral("consentSection")));
    EXPECT_TRUE(isShown(QStringLiteral("privacyDetails"))) << "the details stay open";
    EXPECT_EQ(item(QStringLiteral("privacyDetailsText"))->property("text"), QStringLiteral("Choose each part"));
    click(item(QStringLiteral("readingRow1")));
    EXPECT_TRUE(isShown(QStringLiteral("consentSection")));

    click(item(QStringLiteral("privacyDetailsButton")));
    EXPECT_FALSE(isShown(QStringLiteral("privacyDetails")));
    EXPECT_EQ(warnings(), QStringList());
}
