#include "Views/Overlays/MiniRecorderViewFixture.h"
#include "Views/Overlays/RecorderMenu.h"

#include <QMenu>

namespace {

QStringList entries(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions()) {
        QString entry = action->isSeparator() ? QStringLiteral("—") : action->text();
        if (action->isChecked()) {
            entry += QStringLiteral(" ✓");
        }
        if (!action->isEnabled()) {
            entry += QStringLiteral(" (off)");
        }
        if (action->menu()) {
            entry += QStringLiteral(" ›");
        }
        result.append(entry);
    }
    return result;
}

QAction* actionTitled(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title) {
            return action;
        }
    }
    return nullptr;
}

}

TEST_F(MiniRecorderViewTest, PopupMenusMirrorTheItemsAndCarryOutTheChoice)
{
    pill->trigger(itemTitled(pill->modeMenu(), QStringLiteral("Toggle on / off")));
    const std::unique_ptr<QMenu> mode = makeRecorderMenu(*pill, pill->modeMenu());
    EXPECT_EQ(entries(*mode), (QStringList {QStringLiteral("Hold to talk"), QStringLiteral("Toggle on / off ✓")}));
    actionTitled(*mode, QStringLiteral("Hold to talk"))->trigger();
    EXPECT_EQ(pill->recordingMode(), 0);

    useMicrophones({});
    const std::unique_ptr<QMenu> microphones = makeRecorderMenu(*pill, pill->micMenu());
    EXPECT_EQ(entries(*microphones),
              (QStringList {QStringLiteral("No input devices found (off)"), QStringLiteral("—"),
                            QStringLiteral("Refresh inputs")}));

    const std::unique_ptr<QMenu> languages = makeRecorderMenu(*pill, pill->languageMenu());
    const QStringList shown = entries(*languages);
    ASSERT_TRUE(shown.contains(QStringLiteral("More languages ›")));
    QMenu* more = actionTitled(*languages, QStringLiteral("More languages"))->menu();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->actions().size(), 100);
    actionTitled(*more, QStringLiteral("Norwegian"))->trigger();
    EXPECT_EQ(pill->transcriptionLanguage(), QStringLiteral("no"));
    EXPECT_EQ(pill->recentLanguagesString(), QStringLiteral("no"));
}
