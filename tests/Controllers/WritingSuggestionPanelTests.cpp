#include "Controllers/WritingSuggestionPanel.h"
#include "Services/RawInputSource.h"
#include "Support/TemporaryFolder.h"
#include "Theme/Theme.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Overlays/OverlayWindow.h"
#include "Views/Overlays/WritingSuggestionView.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace {

using Key = WritingSuggestionPanel::Key;
using Case = Key::Case;
using Kind = WritingSuggestions::Kind;

TEST(WritingSuggestionPanelKeyTest, OnlyThePanelsOwnKeysAreShortcuts)
{
    const std::vector<std::pair<Key, bool>> rows = {
        {Key(Case::accept), true},     {Key(Case::acceptSentence), true}, {Key(Case::acceptParagraph), true},
        {Key(Case::dismiss), true},    {Key(Case::screenPage), true},     {Key::screenPosition(-1, 0), true},
        {Key(Case::returnKey), false}, {Key(Case::other), false},         {Key::typed(QStringLiteral("ø")), false},
    };
    for (const auto& [key, isShortcut] : rows) {
        EXPECT_EQ(key.isShortcut(), isShortcut) << int(key.kind());
    }
}

TEST(WritingSuggestionPanelKeyTest, KeysAreEqualByCaseAndPayload)
{
    EXPECT_EQ(Key::screenPosition(0, 1), Key::screenPosition(0, 1));
    EXPECT_NE(Key::screenPosition(0, 1), Key::screenPosition(0, -1));
    EXPECT_NE(Key::screenPosition(1, 0), Key::screenPosition(0, 1));
    EXPECT_EQ(Key::typed(QStringLiteral("a")).text(), QStringLiteral("a"));
    EXPECT_NE(Key::typed(QStringLiteral("a")), Key::typed(QStringLiteral("b")));
    EXPECT_NE(Key(Case::accept), Key(Case::returnKey));
}

TEST(WritingSuggestionPanelTest, EachKindHasATitleAndASpokenName)
{
    const std::vector<std::tuple<Kind, QString, QString>> rows = {
        {Kind::draft, "Draft", "Suggested draft"},
        {Kind::reply, "Reply", "Suggested reply"},
        {Kind::rewrite, "Rewrite", "Suggested rewrite"},
    };
    for (const auto& [kind, title, spokenName] : rows) {
        EXPECT_EQ(WritingSuggestionView::title(kind), title);
        EXPECT_EQ(WritingSuggestionView::spokenName(kind), spokenName);
    }
}

}

namespace {

// A key grab whose answer the test sets; it counts what the panel asks of it.
class FakeKeyGrab : public SuggestionKeyGrab {
public:
    explicit FakeKeyGrab(Outcome outcome, int& stops)
        : outcome_(outcome)
        , stops_(stops)
    {
    }
    void setOnKey(std::function<bool(const Key&)>) override { }
    Outcome start(bool) override { return outcome_; }
    void stop() override { ++stops_; }

private:
    Outcome outcome_;
    int& stops_;
};

class NoRawInput : public RawInputSource {
public:
    std::optional<std::uint32_t> keycodeForKeyName(const QString&) const override { return std::nullopt; }
    void setKeyPressWatch(KeyPressWatch) override { }
};

// The panel offscreen with a fake key grab.
class WritingSuggestionPanelShowingTest : public testing::Test {
protected:
    void SetUp() override { Theme::install(&theme); }
    void TearDown() override { Theme::install(nullptr); }

    void make(SuggestionKeyGrab::Outcome outcome)
    {
        panel = std::make_unique<WritingSuggestionPanel>(
            [this, outcome] { return std::make_unique<FakeKeyGrab>(outcome, stops); }, &raw);
        panel->setOnKey([this](const Key& key) {
            keys.push_back(key);
            return true;
        });
    }

    QObject* shownView() const { return panel->window()->card()->property("view").value<QObject*>(); }
    QString announced() const
    {
        for (QQuickItem* item : panel->window()->contentItem()->childItems()) {
            if (item->objectName() == QLatin1String("alert")) {
                return item->property("text").toString();
            }
        }
        return {};
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    Theme theme {&defaults};
    NoRawInput raw;
    int stops = 0;
    std::vector<Key> keys;
    std::unique_ptr<WritingSuggestionPanel> panel;
    const QRectF caret {120, 140, 2, 18};
    const QString draft = QStringLiteral("See you at noon. Bring the notes.");
};

TEST_F(WritingSuggestionPanelShowingTest, NothingIsShownWhenTheKeysCannotBeTaken)
{
    make(SuggestionKeyGrab::Outcome::refused);
    EXPECT_FALSE(panel->show(draft, Kind::draft, caret, true, true));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->window());
}

TEST_F(WritingSuggestionPanelShowingTest, ProgressGivesWayToASuggestionButNotTheOtherWayRound)
{
    make(SuggestionKeyGrab::Outcome::granted);
    panel->showProgress(Kind::rewrite, caret);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->window()->ignoresMouseEvents());
    panel->hideProgress();
    EXPECT_FALSE(panel->isVisible());

    ASSERT_TRUE(panel->show(draft, Kind::draft, caret, true, false));
    EXPECT_FALSE(panel->window()->ignoresMouseEvents());
    QObject* suggestion = shownView();
    panel->showProgress(Kind::draft, caret);
    panel->hideProgress();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(shownView(), suggestion);
    panel->hide();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(stops, 1);
}

TEST_F(WritingSuggestionPanelShowingTest, AButtonOfAReplacedSuggestionDoesNothing)
{
    make(SuggestionKeyGrab::Outcome::granted);
    ASSERT_TRUE(panel->show(draft, Kind::draft, caret, true, false));
    QObject* first = shownView();
    QMetaObject::invokeMethod(first, "perform", Q_ARG(int, 0));
    EXPECT_EQ(keys, std::vector<Key> {Key(Key::Case::accept)});
    ASSERT_TRUE(panel->show(draft, Kind::reply, caret, true, false));
    QMetaObject::invokeMethod(first, "perform", Q_ARG(int, 0));
    EXPECT_EQ(keys.size(), 1u);
}

TEST_F(WritingSuggestionPanelShowingTest, TheAnnouncementNamesTheKindTheTextAndTheKeysOffered)
{
    make(SuggestionKeyGrab::Outcome::granted);
    ASSERT_TRUE(panel->show(draft, Kind::draft, caret, true, true));
    EXPECT_EQ(announced(),
              QStringLiteral("Suggested draft: See you at noon. Bring the notes.. Press Tab to accept, "
                             "Control-Right Arrow for one sentence, or Escape to dismiss."));
}

TEST_F(WritingSuggestionPanelShowingTest, SentenceKeysHeldByAnotherClientAreNotOffered)
{
    make(SuggestionKeyGrab::Outcome::withoutParts);
    ASSERT_TRUE(panel->show(draft, Kind::draft, caret, true, true));
    EXPECT_EQ(announced(),
              QStringLiteral("Suggested draft: See you at noon. Bring the notes.. Press Tab to accept, or "
                             "Escape to dismiss."));
    EXPECT_EQ(shownView()->property("buttons").toList().size(), 2);
}

}
