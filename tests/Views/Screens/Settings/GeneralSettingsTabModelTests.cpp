#include "Views/Screens/Settings/GeneralSettingsTabModel.h"

#include "Constants/AppSignals.h"
#include "Services/Backup/PreferencesBackup.h"
#include "Services/UpdateService.h"
#include "Support/SettingsPageServices.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Settings/LicenseNotices.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The General tab's view model over stores and services of its own; the test stores the
// settings, then calls open().
class GeneralSettingsTabModelTest : public testing::Test {
protected:
    void open()
    {
        tab = std::make_unique<GeneralSettingsTabModel>(GeneralSettingsTabModel::Collaborators {
            .defaults = defaults,
            .navigator = navigator,
            .appSignals = appSignals,
            .updates = updates,
            .backup = backup,
            .supportsAutomaticUpdates = true,
            .website = QString(),
            .trayAvailable = [this] { return trayAvailable; },
            .noticesPath = folder.filePath(QStringLiteral("notices.txt")),
        });
    }
    void writeNotices(const QByteArray& bytes)
    {
        QFile file(folder.filePath(QStringLiteral("notices.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    AppNavigator navigator {defaults};
    AppSignals appSignals;
    UpdateService updates {defaults, SettingsPageServices::optionsFor(std::nullopt)};
    PreferencesBackup backup {defaults, folder.filePath(QStringLiteral("preferences.json"))};
    bool trayAvailable = true;
    std::unique_ptr<GeneralSettingsTabModel> tab;
};

}

TEST_F(GeneralSettingsTabModelTest, NothingOrUnknownValuesStoredShowTheDefaultsAndStayStored)
{
    open();
    EXPECT_EQ(tab->theme(), "System");
    EXPECT_TRUE(tab->showsTrayIcon());
    EXPECT_FALSE(tab->alwaysShowsPill());
    EXPECT_EQ(tab->pillPositions().value(tab->pillPositionIndex()), "Bottom Center");
    EXPECT_TRUE(tab->checksAutomatically());
    EXPECT_EQ(tab->pillCaption(), "The recorder appears only while you are dictating.");
    EXPECT_TRUE(tab->trayCaption().isEmpty());

    defaults.setValue(QStringLiteral("appTheme"), QStringLiteral("Sepia"));
    defaults.setValue(QStringLiteral("recorderPillPosition"), QStringLiteral("underTheDesk"));
    tab.reset();
    open();
    EXPECT_EQ(tab->theme(), "System");
    EXPECT_EQ(tab->pillPositions().value(tab->pillPositionIndex()), "Bottom Center");
    tab->chooseTheme(QStringLiteral("Sepia"));
    EXPECT_EQ(defaults.stringValue(QStringLiteral("appTheme")), "Sepia");
    EXPECT_EQ(defaults.stringValue(QStringLiteral("recorderPillPosition")), "underTheDesk");

    tab->chooseTheme(QStringLiteral("Dark"));
    EXPECT_EQ(defaults.stringValue(QStringLiteral("appTheme")), "Dark");
    EXPECT_EQ(tab->theme(), "Dark");
}

TEST_F(GeneralSettingsTabModelTest, ThePillHearsOfEachChangeOfItsSettingsButNotOfTheTabOpening)
{
    QSignalSpy visibility(&appSignals, &AppSignals::recorderIdleVisibilityChanged);
    QSignalSpy position(&appSignals, &AppSignals::recorderPillPositionChanged);
    open();
    EXPECT_EQ(visibility.count(), 0);
    EXPECT_EQ(position.count(), 0);

    bool storedWhenHeard = false;
    QObject::connect(&appSignals, &AppSignals::recorderIdleVisibilityChanged, tab.get(),
                     [&] { storedWhenHeard = defaults.boolValue(QStringLiteral("alwaysShowRecorderPill")); });
    tab->setAlwaysShowsPill(true);
    EXPECT_TRUE(storedWhenHeard);
    EXPECT_EQ(tab->pillCaption(), "The recorder stays on screen even when you are not dictating.");
    tab->setAlwaysShowsPill(false);
    EXPECT_EQ(visibility.count(), 2);

    tab->choosePillPosition(0);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("recorderPillPosition")), "topLeft");
    EXPECT_EQ(position.count(), 1);
    tab->choosePillPosition(0);
    EXPECT_EQ(position.count(), 2) << "the place already stored is announced again";
    tab->choosePillPosition(9);
    EXPECT_EQ(position.count(), 2);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("recorderPillPosition")), "topLeft");
}

TEST_F(GeneralSettingsTabModelTest, TheSwitchesStoreTheirSettingsAndTheGuideOpensAsARevisit)
{
    trayAvailable = false;
    open();
    EXPECT_EQ(tab->trayCaption(), "This desktop shows no tray icons. Open Tarvik from your applications menu.");
    tab->setShowsTrayIcon(false);
    EXPECT_EQ(defaults.persistedValue(QStringLiteral("showMenuBarIcon")), QVariant(false));
    tab->setChecksAutomatically(false);
    EXPECT_FALSE(UpdateService::isAutoUpdateEnabled(defaults));

    tab->openSetupGuide();
    EXPECT_TRUE(navigator.showsSetupGuide());
    EXPECT_EQ(defaults.integerValue(QStringLiteral("setupGuideReminderDismissedVersion")), 1);
}

TEST_F(GeneralSettingsTabModelTest, TheNoticesAreReadAsStrictUtf8EachTimeTheSheetOpens)
{
    const QString unavailable = QStringLiteral("The license notices could not be loaded.");
    open();
    tab->showNotices();
    EXPECT_TRUE(tab->showsNotices());
    EXPECT_EQ(tab->notices(), unavailable) << "missing";

    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray("Qt \xe2\x80\x94 LGPL\n"), QStringLiteral("Qt — LGPL\n")},
        {QByteArray("bad \xff byte"), unavailable},
        {QByteArray("cut short \xe2\x80"), unavailable},
        {QByteArray(), QString()},
    };
    for (const auto& [bytes, shown] : cases) {
        writeNotices(bytes);
        tab->showNotices();
        EXPECT_EQ(tab->notices(), shown) << bytes.toStdString();
    }
    tab->closeNotices();
    EXPECT_FALSE(tab->showsNotices());

    const QString shipped = LicenseNotices::load();
    EXPECT_TRUE(shipped.contains(QStringLiteral("Tabler"))) << "the icons' licence is shipped";
    EXPECT_TRUE(shipped.contains(QStringLiteral("SIL OPEN FONT LICENSE"))) << "the fonts' licence is shipped";
}
