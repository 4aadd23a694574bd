#include "Services/HistoryService.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Support/SettingsPageServices.h"
#include "Views/Screens/Rewriting/SampleRewritingSettings.h"
#include "Views/Screens/Settings/SettingsViewModel.h"

#include <QDBusConnection>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The Settings page over a settings model on stores of its own and the fixture's navigator. The
// test stores the settings in `stored`, then calls open() with the tab to show.
class SettingsPageQmlTest : public QmlSceneFixture {
protected:
    void open(SettingsTab tab)
    {
        navigator.setSettingsTab(tab);
        page = std::make_unique<SettingsViewModel>(
            services.collaborators(*settings.model, stored, history, permissions, navigator));
        loadPage(QStringLiteral("Views/Screens/Settings/SettingsPage.qml"), page.get(), QSize(960, 1800));
    }

    QString text(const QString& name) const
    {
        const QQuickItem* found = shown(name);
        return found ? found->property("text").toString() : QStringLiteral("<not shown>");
    }
    // Picks the entry at `index` of a menu, as a click on it in the open list does.
    static void choose(QQuickItem* menu, int index)
    {
        ASSERT_TRUE(menu);
        QMetaObject::invokeMethod(menu, "activated", Q_ARG(int, index));
    }
    QList<QQuickItem*> shownAll(const QString& name) const
    {
        QList<QQuickItem*> found;
        for (QQuickItem* candidate : itemsNamed(window.contentItem(), name)) {
            if (candidate->isVisible()) {
                found.append(candidate);
            }
        }
        return found;
    }

    SampleRewritingSettings settings;
    DefaultsStore& stored = settings.defaults;
    HistoryService history {stored, folder.filePath(QStringLiteral("History"))};
    PermissionMonitor permissions {{.bus = QDBusConnection(QStringLiteral("settings-page-no-accessibility-bus"))}};
    SettingsPageServices services {stored, folder.filePath(QStringLiteral("Services"))};
    std::unique_ptr<SettingsViewModel> page;
};

}

TEST_F(SettingsPageQmlTest, TheStripNamesTheFourTabsInOrderAndEachShowsOnlyItsOwnContent)
{
    open(SettingsTab::general);
    QStringList titles;
    for (const SettingsTab tab : allSettingsTabs) {
        QQuickItem* button = item(QStringLiteral("page-tab-") + toRaw(tab));
        ASSERT_TRUE(button) << toRaw(tab).toStdString();
        titles.append(accessibleName(button));
    }
    EXPECT_EQ(titles, (QStringList {"General", "Shortcuts", "Speech & microphone", "Privacy"}));

    const std::pair<const char*, const char*> tabs[] = {
        {"general", "appearanceSection"},
        {"shortcuts", "referenceSection"},
        {"language", "microphoneSection"},
        {"privacy", "permissionsSection"},
    };
    for (const auto& [tab, content] : tabs) {
        click(item(QStringLiteral("page-tab-") + QString::fromLatin1(tab)));
        EXPECT_EQ(page->tab(), QString::fromLatin1(tab));
        EXPECT_TRUE(shown(QString::fromLatin1(content))) << tab;
        for (const auto& [other, otherContent] : tabs) {
            if (other != tab) {
                EXPECT_FALSE(item(QString::fromLatin1(otherContent))) << otherContent << " exists on " << tab;
            }
        }
    }

    // Another page sends the user to Privacy, whatever tab was shown.
    click(item(QStringLiteral("page-tab-shortcuts")));
    navigator.showSettings(SettingsTab::privacy);
    EXPECT_TRUE(page->privacyTab());
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("permissionsSection")) != nullptr; }, 2000));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(SettingsPageQmlTest, UnknownStoredValuesShowAsDefaultsAndNoTabWritesThemOrPostsOnOpening)
{
    stored.setValue(QStringLiteral("appTheme"), QStringLiteral("Sepia"));
    stored.setValue(QStringLiteral("recorderPillPosition"), QStringLiteral("underTheDesk"));
    stored.setValue(QStringLiteral("selectedHotkey"), QStringLiteral("capsLock"));
    QSignalSpy visibility(&services.appSignals, &AppSignals::recorderIdleVisibilityChanged);
    QSignalSpy position(&services.appSignals, &AppSignals::recorderPillPositionChanged);

    open(SettingsTab::general);
    for (const char* theme : {"Light", "Dark", "System"}) {
        const QQuickItem* option = shown(QStringLiteral("theme-") + QString::fromLatin1(theme));
        ASSERT_TRUE(option) << theme;
        EXPECT_EQ(option->property("isSelected").toBool(), theme == std::string_view("System")) << theme;
    }
    EXPECT_EQ(shown(QStringLiteral("pillPositionMenu"))->property("displayText").toString(), "Bottom Center");
    click(item(QStringLiteral("page-tab-shortcuts")));
    EXPECT_EQ(shown(QStringLiteral("hotkeyMenu"))->property("displayText").toString(), "Right Alt");
    QQuickItem* modeRow = shown(QStringLiteral("modeRow"));
    ASSERT_TRUE(modeRow);
    EXPECT_EQ(itemNamed(modeRow, QStringLiteral("detail"))->property("text").toString(),
              "Hold the dictation key while you speak, and let go when you are done.");
    click(item(QStringLiteral("page-tab-general")));

    EXPECT_EQ(stored.stringValue(QStringLiteral("appTheme")), "Sepia");
    EXPECT_EQ(stored.stringValue(QStringLiteral("recorderPillPosition")), "underTheDesk");
    EXPECT_EQ(stored.stringValue(QStringLiteral("selectedHotkey")), "capsLock");
    EXPECT_EQ(visibility.count(), 0);
    EXPECT_EQ(position.count(), 0);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(SettingsPageQmlTest, ClickingDarkSelectsOnlyDarkAndTheUpdateButtonWaitsForTheCheck)
{
    // A service that takes the check and never answers.
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.isListening());
    server.setFallback([](const LoopbackHTTPServer::Request&) { return LoopbackHTTPServer::Reply::never(); });
    SettingsPageServices checking {stored, folder.filePath(QStringLiteral("Checking")), QUrl(server.baseURL())};
    checking.supportsAutomaticUpdates = true;
    navigator.setSettingsTab(SettingsTab::general);
    page = std::make_unique<SettingsViewModel>(
        checking.collaborators(*settings.model, stored, history, permissions, navigator));
    loadPage(QStringLiteral("Views/Screens/Settings/SettingsPage.qml"), page.get(), QSize(960, 1800));

    click(shown(QStringLiteral("theme-Dark")));
    EXPECT_EQ(stored.stringValue(QStringLiteral("appTheme")), "Dark");
    for (const char* theme : {"Light", "Dark", "System"}) {
        EXPECT_EQ(shown(QStringLiteral("theme-") + QString::fromLatin1(theme))->property("isSelected").toBool(),
                  theme == std::string_view("Dark"))
            << theme;
    }

    EXPECT_FALSE(shown(QStringLiteral("noUpdatesNote")));
    QQuickItem* button = shown(QStringLiteral("checkForUpdates"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("text").toString(), "Check for updates");
    click(button);
    EXPECT_TRUE(checking.updates.isCheckingForUpdates());
    EXPECT_EQ(button->property("text").toString(), "Checking…");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(server.waitForRequests(1));
    click(button);
    EXPECT_EQ(server.requests().size(), 1U) << "no second check while one runs";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(SettingsPageQmlTest, ABuildWithoutAnUpdateAddressSaysSoAndTheNoticesSheetShowsTheFallback)
{
    services.noticesPath = folder.filePath(QStringLiteral("missing.txt"));
    open(SettingsTab::general);
    EXPECT_EQ(text(QStringLiteral("noUpdatesNote")),
              "This build of Tarvik does not check for updates. Download new versions from the Tarvik website.");
    EXPECT_FALSE(shown(QStringLiteral("checkForUpdates")));
    EXPECT_FALSE(shown(QStringLiteral("autoUpdateRow")));

    click(shown(QStringLiteral("showLicenses")));
    ASSERT_TRUE(awaitShownItem(window, QStringLiteral("noticesText")));
    EXPECT_EQ(text(QStringLiteral("noticesText")), "The license notices could not be loaded.");
    click(shown(QStringLiteral("acknowledgementsDone")));
    EXPECT_FALSE(page->generalTab()->showsNotices());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !shown(QStringLiteral("noticesText")); }, 5000));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(SettingsPageQmlTest, AKeptFnBringsTheAdviceCardAndTheReferenceFollowsTheModeAndTheWritingHelp)
{
    open(SettingsTab::shortcuts);
    EXPECT_FALSE(shown(QStringLiteral("fnAdvice")));
    EXPECT_FALSE(shown(QStringLiteral("hotkeyMenu"))->property("model").toStringList().contains(QStringLiteral("Fn")))
        << "the X server never reports fn";
    stored.setValue(QStringLiteral("selectedHotkey"), QStringLiteral("fn"));
    QQuickItem* advice = shown(QStringLiteral("fnAdvice"));
    ASSERT_TRUE(advice);
    const QQuickItem* dictation = shown(QStringLiteral("dictationSection"));
    const QQuickItem* reference = shown(QStringLiteral("referenceSection"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dictation->y() < advice->y() && advice->y() < reference->y(); }, 2000))
        << "the advice stands between the dictation card and the reference";
    choose(shown(QStringLiteral("hotkeyMenu")), 2);
    EXPECT_EQ(stored.stringValue(QStringLiteral("selectedHotkey")), "leftCommand");
    EXPECT_FALSE(shown(QStringLiteral("fnAdvice")));
    EXPECT_FALSE(shown(QStringLiteral("hotkeyMenu"))->property("model").toStringList().contains(QStringLiteral("Fn")));

    const qsizetype dictationOnly = shownAll(QStringLiteral("keyReferenceLine")).size();
    WritingCompanionSettings companion = settings.model->companion();
    companion.suggests = true;
    companion.suggestionTiming = WritingCompanionSettings::SuggestionTiming::onRequest;
    settings.model->setCompanion(companion);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return shownAll(QStringLiteral("keyReferenceLine")).size() > dictationOnly; }, 2000))
        << "drafts add their lines";

    choose(shown(QStringLiteral("modeMenu")), 1);
    EXPECT_EQ(stored.integerValue(QStringLiteral("recordingMode")), 1);
    EXPECT_EQ(itemNamed(shown(QStringLiteral("modeRow")), QStringLiteral("detail"))->property("text").toString(),
              "Press the dictation key to start dictating, and press it again to stop.");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(SettingsPageQmlTest, TheSpeechTabSeedsTheSelectionAndCountsAutoAmongTheLanguages)
{
    open(SettingsTab::language);
    EXPECT_EQ(stored.stringValue(QStringLiteral("selectedTranscriptionLanguages")), "auto");
    EXPECT_EQ(shown(QStringLiteral("activeLanguageMenu"))->property("displayText").toString(), "Auto-detect");
    EXPECT_EQ(shown(QStringLiteral("selectionMenu"))->property("displayText").toString(), "1 selected");
    EXPECT_EQ(text(QStringLiteral("switchingSentence")),
              "Choose two or more to switch between them with two taps of the dictation key.");

    const QVariantList choices = page->languageTab()->selectionChoices();
    const auto indexOf = [&](const char* code) {
        for (qsizetype i = 0; i < choices.size(); ++i) {
            if (choices[i].toMap().value(QStringLiteral("code")) == QString::fromLatin1(code)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    EXPECT_TRUE(choices[indexOf("auto")].toMap().value(QStringLiteral("isOn")).toBool());
    choose(shown(QStringLiteral("selectionMenu")), indexOf("en"));
    choose(shown(QStringLiteral("selectionMenu")), indexOf("no"));
    EXPECT_EQ(stored.stringValue(QStringLiteral("selectedTranscriptionLanguages")), "auto,en,no");
    EXPECT_EQ(shown(QStringLiteral("selectionMenu"))->property("displayText").toString(), "3 selected");
    EXPECT_EQ(text(QStringLiteral("selectedNames")), "Auto-detect  ·  English  ·  Norwegian");
    EXPECT_EQ(text(QStringLiteral("switchingSentence")),
              "With Hold, tap the dictation key twice to switch to the next language.");
    EXPECT_EQ(stored.stringValue(QStringLiteral("transcriptionLanguage")), std::nullopt);

    choose(shown(QStringLiteral("activeLanguageMenu")), 2);
    EXPECT_EQ(stored.stringValue(QStringLiteral("transcriptionLanguage")), "no");
    EXPECT_EQ(stored.stringValue(QStringLiteral("recentTranscriptionLanguages")), "no");
    EXPECT_EQ(shown(QStringLiteral("activeLanguageMenu"))->property("displayText").toString(), "Norwegian");

    // Showing the tab again finds a selection and writes nothing.
    QSignalSpy writes(&stored, &DefaultsStore::valueChanged);
    click(item(QStringLiteral("page-tab-general")));
    click(item(QStringLiteral("page-tab-language")));
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(SettingsPageQmlTest, AClickOnAMicrophoneMovesItsMarksAndNamesAreShownAsWritten)
{
    // A name that would fetch a picture if it were read as rich text.
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.isListening());
    const QString pictureName = QStringLiteral("<img src=\"%1/mic.png\">Desk").arg(server.baseURL());
    services.microphone->devices = {{QStringLiteral("usb-headset"), QStringLiteral("Studio Headset")},
                                    {QStringLiteral("desk"), pictureName}};
    services.recorder.setSelectedDeviceId(QStringLiteral("usb-headset"));
    open(SettingsTab::language);
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownAll(QStringLiteral("deviceRow")).size() == 2; }, 2000));

    const auto marks = [this] {
        QList<std::pair<QString, bool>> rows;
        for (QQuickItem* row : shownAll(QStringLiteral("deviceRow"))) {
            const QQuickItem* badge = itemNamed(row, QStringLiteral("deviceSelectedBadge"));
            const bool selected = row->property("isSelected").toBool();
            EXPECT_EQ(badge->isVisible(), selected);
            EXPECT_EQ(itemNamed(row, QStringLiteral("deviceMark"))->property("symbol").toString(),
                      selected ? "checkmark.circle.fill" : "circle");
            rows.append({itemNamed(row, QStringLiteral("deviceName"))->property("text").toString(), selected});
        }
        return rows;
    };
    EXPECT_EQ(marks(), (QList<std::pair<QString, bool>> {{"Studio Headset", true}, {pictureName, false}}));
    click(shownAll(QStringLiteral("deviceRow")).at(1));
    EXPECT_EQ(services.recorder.selectedDeviceId(), QStringLiteral("desk"));
    EXPECT_EQ(stored.stringValue(QStringLiteral("selectedAudioDeviceId")), "desk");
    EXPECT_EQ(marks(), (QList<std::pair<QString, bool>> {{"Studio Headset", false}, {pictureName, true}}));

    QTest::qWait(200);
    EXPECT_TRUE(server.requests().empty()) << "the name fetched its picture";

    services.microphone->devices.clear();
    click(shown(QStringLiteral("refreshDevices")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("noDevices")) != nullptr; }, 2000));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}
