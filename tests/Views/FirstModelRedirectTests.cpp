#include "Platform/Speech/Parakeet/ParakeetModelVersion.h"
#include "Services/ModelDownloadService.h"
#include "Services/Transcription/ParakeetCatalog.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/FirstModelRedirect.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The redirect over a real download service that scans a temporary data folder.
class FirstModelRedirectTest : public testing::Test {
protected:
    void putParakeetModelOnDisk()
    {
        const QString variant = ParakeetCatalog::variants().first();
        const QString model = QString::fromStdString(
            Speech::parakeetCacheFolder(ParakeetCatalog::version(variant), folder.path().toStdString()).string());
        ASSERT_TRUE(QDir().mkpath(model));
        QFile file(model + QStringLiteral("/config.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }

    void startScannedService()
    {
        startService();
        ASSERT_TRUE(QTest::qWaitFor([this] { return downloads->hasScannedDisk(); }, 10000));
    }

    void startService()
    {
        downloads = std::make_unique<ModelDownloadService>(defaults, folder.path());
        redirect = std::make_unique<FirstModelRedirect>(*downloads, defaults, navigator);
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    AppNavigator navigator {defaults};
    std::unique_ptr<ModelDownloadService> downloads;
    std::unique_ptr<FirstModelRedirect> redirect;
};

}

TEST(FirstModelRedirectRuleTest, RedirectsOnlyWithoutAnyCompleteModelAndBeforeTheFirstTime)
{
    EXPECT_FALSE(FirstModelRedirect::hasAnyModelDownloaded({}));
    EXPECT_FALSE(FirstModelRedirect::hasAnyModelDownloaded({{QStringLiteral("tiny"), 0.99}}));
    EXPECT_TRUE(
        FirstModelRedirect::hasAnyModelDownloaded({{QStringLiteral("tiny"), 0.4}, {QStringLiteral("base"), 1.0}}));
    EXPECT_TRUE(FirstModelRedirect::shouldRedirect(false, false));
    EXPECT_FALSE(FirstModelRedirect::shouldRedirect(true, false));
    EXPECT_FALSE(FirstModelRedirect::shouldRedirect(false, true));
    EXPECT_FALSE(FirstModelRedirect::shouldRedirect(true, true));
}

TEST_F(FirstModelRedirectTest, WithAModelOnDiskNothingHappensAndTheKeyStaysUnset)
{
    putParakeetModelOnDisk();
    startScannedService();

    redirect->mainViewAppeared();

    EXPECT_EQ(navigator.selection(), SidebarItem::home);
    EXPECT_FALSE(defaults.contains(FirstModelRedirect::hasShownModelPromptKey));
}

TEST_F(FirstModelRedirectTest, WithoutAModelTheKeyIsStoredBeforeTheModelsPageOpensOnItsSpeechTab)
{
    startScannedService();
    navigator.setModelsTab(ModelsTab::rewriting);
    bool storedFirst = false;
    QObject::connect(&navigator, &AppNavigator::selectionChanged, &navigator,
                     [&] { storedFirst = defaults.boolValue(FirstModelRedirect::hasShownModelPromptKey); });

    redirect->mainViewAppeared();

    EXPECT_TRUE(storedFirst);
    EXPECT_EQ(navigator.selection(), SidebarItem::models);
    EXPECT_EQ(navigator.modelsTab(), ModelsTab::speech);

    // Once shown, the window coming up again stays on the page the user chose.
    navigator.show(SidebarItem::history);
    redirect->mainViewAppeared();
    EXPECT_EQ(navigator.selection(), SidebarItem::history);
}

TEST_F(FirstModelRedirectTest, ShownBeforeTheScanItWaitsForTheScanToDecide)
{
    startService();
    ASSERT_FALSE(downloads->hasScannedDisk());

    redirect->mainViewAppeared();
    EXPECT_EQ(navigator.selection(), SidebarItem::home);
    EXPECT_FALSE(defaults.contains(FirstModelRedirect::hasShownModelPromptKey));

    EXPECT_TRUE(QTest::qWaitFor([this] { return navigator.selection() == SidebarItem::models; }, 10000));
    EXPECT_TRUE(defaults.boolValue(FirstModelRedirect::hasShownModelPromptKey));
}

TEST_F(FirstModelRedirectTest, ShownBeforeTheScanFindsAModelNothingHappens)
{
    putParakeetModelOnDisk();
    startService();
    redirect->mainViewAppeared();

    ASSERT_TRUE(QTest::qWaitFor([this] { return downloads->hasScannedDisk(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(navigator.selection(), SidebarItem::home);
    EXPECT_FALSE(defaults.contains(FirstModelRedirect::hasShownModelPromptKey));
}
