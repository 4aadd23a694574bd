#include "Models/HotkeyOption.h"
#include "Models/LanguageCycleSettings.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Support/QmlSceneFixture.h"
#include "Support/QuickItemSearch.h"
#include "Views/Screens/Setup/SetupGuideServices.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Mode = SetupGuideModel::Mode;

// The guide's window over one guide, shown on a step of its dictation part and active so that
// its keys reach it.
class SetupDictationStepPagesTest : public QmlSceneFixture {
protected:
    void show(Mode mode, SetupStep step)
    {
        guide = services.make(mode);
        guide->go(step);
        load("import Tarvik\nSetupGuideView {}", QSize(860, 900),
             {{QStringLiteral("guide"), QVariant::fromValue(guide.get())}});
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    }
    bool isShown(const QString& name) const { return item(name) && item(name)->isVisible(); }
    // As a pick from the list would.
    void choose(const QString& picker, int index)
    {
        QMetaObject::invokeMethod(item(picker), "activated", Q_ARG(int, index));
    }
    QStringList referenceLines() const
    {
        QStringList lines;
        for (QQuickItem* line : itemsNamed(root.get(), QStringLiteral("keyReferenceLine"))) {
            if (line->isVisible()) {
                lines.append(accessibleName(line));
            }
        }
        return lines;
    }
    bool storedAtAll(const char* key) const { return services.defaults.contains(QString::fromLatin1(key)); }

    SetupGuideServices services;
    std::unique_ptr<SetupGuideModel> guide;
};

}

TEST_F(SetupDictationStepPagesTest, ChipsAndTheMenuToggleLanguagesThroughTheGuideAndTheLastStaysOn)
{
    LanguageCycleSettings::saveSelectedLanguageCodes({QStringLiteral("de")}, services.defaults);
    show(Mode::revisit, SetupStep::languages);
    ASSERT_EQ(guide->languages(), QStringList {QStringLiteral("de")});

    click(item(QStringLiteral("languageChip_fr")));
    EXPECT_EQ(guide->languages(), (QStringList {"de", "fr"}));
    click(item(QStringLiteral("languageChip_fr")));
    click(item(QStringLiteral("languageChip_de")));
    EXPECT_EQ(guide->languages(), QStringList {QStringLiteral("de")}) << "the only language stays on";

    EXPECT_FALSE(item(QStringLiteral("languageChip_is")));
    const QVariantList menu = item(QStringLiteral("moreLanguages"))->property("model").toList();
    const auto icelandic = std::ranges::find_if(
        menu, [](const QVariant& entry) { return entry.toMap().value("code") == QStringLiteral("is"); });
    ASSERT_NE(icelandic, menu.end());
    choose(QStringLiteral("moreLanguages"), static_cast<int>(icelandic - menu.begin()));
    EXPECT_EQ(guide->languages(), (QStringList {"de", "is"}));
    ASSERT_TRUE(isShown(QStringLiteral("languageChip_is")));
    EXPECT_EQ(item(QStringLiteral("startNote"))->property("text").toString(), "Dictation starts in German.");
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupDictationStepPagesTest, TheModelCardShowsTheDownloadUnderWay)
{
    show(Mode::revisit, SetupStep::languages);
    const QString variant = guide->recommendedSpeechModel().variant;
    ASSERT_TRUE(isShown(QStringLiteral("downloadModelButton")));
    click(item(QStringLiteral("downloadModelButton")));
    EXPECT_EQ(services.downloadSource.retried, QStringList {variant});

    services.downloadSource.setState(variant, true, std::nullopt);
    services.downloadSource.setProgress(variant, 0.427);
    EXPECT_FALSE(isShown(QStringLiteral("downloadModelButton")));
    EXPECT_TRUE(isShown(QStringLiteral("modelProgress")));
    EXPECT_EQ(item(QStringLiteral("modelProgressText"))->property("text").toString(),
              "Downloading, 42 percent. You can continue while it finishes.");
    EXPECT_EQ(warnings(), QStringList());
}

// Fn is offered only as a choice kept from before, with the advice, until another key is chosen.
TEST_F(SetupDictationStepPagesTest, AKeptFnShowsTheAdviceUntilAnotherKeyIsChosenAndTheReferenceFollowsBothPickers)
{
    show(Mode::revisit, SetupStep::keys);
    EXPECT_FALSE(isShown(QStringLiteral("fnAdvice")));
    EXPECT_FALSE(item(QStringLiteral("hotkeyPicker"))->property("model").toStringList().contains(QStringLiteral("Fn")));
    const QStringList held = referenceLines();
    ASSERT_FALSE(held.isEmpty());
    EXPECT_TRUE(held.first().startsWith(displayName(defaultHotkeyOption)));

    services.defaults.setValue(QString::fromLatin1(HotkeySettings::selectedHotkeyKey), QStringLiteral("fn"));
    EXPECT_TRUE(isShown(QStringLiteral("fnAdvice")));
    EXPECT_EQ(item(QStringLiteral("hotkeyPicker"))->property("currentText").toString(), QStringLiteral("Fn"));
    EXPECT_TRUE(referenceLines().first().startsWith(QStringLiteral("Fn")));

    choose(QStringLiteral("modePicker"), 1);
    EXPECT_NE(referenceLines().join('\n'), held.join('\n'));
    EXPECT_TRUE(referenceLines().first().startsWith(QStringLiteral("Fn, Press")));

    choose(QStringLiteral("hotkeyPicker"), 1);
    EXPECT_FALSE(isShown(QStringLiteral("fnAdvice")));
    EXPECT_EQ(item(QStringLiteral("hotkeyPicker"))->property("currentText").toString(), QStringLiteral("Right Super"));
    EXPECT_FALSE(item(QStringLiteral("hotkeyPicker"))->property("model").toStringList().contains(QStringLiteral("Fn")));
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupDictationStepPagesTest, ShowingAndLeavingTheKeysStepStoresNoKeySetting)
{
    show(Mode::revisit, SetupStep::keys);
    ASSERT_TRUE(item(QStringLiteral("hotkeyPicker")));
    click(item(QStringLiteral("setupStep-tryIt")));
    ASSERT_EQ(guide->step(), SetupStep::tryIt);
    EXPECT_FALSE(storedAtAll(HotkeySettings::selectedHotkeyKey));
    EXPECT_FALSE(storedAtAll(HotkeySettings::recordingModeKey));
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupDictationStepPagesTest, ThePracticeBoxHasTheFocusAndReturnThereSetsUpWritingHelp)
{
    services.defaults.setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey),
                               QStringLiteral("sample-v1"));
    show(Mode::firstRun, SetupStep::tryIt);
    QQuickItem* box = item(QStringLiteral("practiceBox"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->hasActiveFocus());
    ASSERT_EQ(item(QStringLiteral("setupPrimary"))->property("text").toString(), "Set up writing help");
    for (const char key : std::string_view("typed")) {
        QTest::keyClick(&window, key);
    }
    EXPECT_EQ(box->property("text").toString(), "typed");
    EXPECT_EQ(item(QStringLiteral("tryItStatus"))->property("text").toString(), "Waiting for your first dictation.")
        << "typing by hand is no dictation";

    services.history.addItem(QStringLiteral("Dictated into the box"), 1.0);
    EXPECT_EQ(item(QStringLiteral("tryItStatus"))->property("text").toString(),
              "That worked. Tarvik heard you and put the text in place.");

    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(guide->step(), SetupStep::writing);
    EXPECT_EQ(warnings(), QStringList());
}
