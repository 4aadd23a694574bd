#include "OverlayCardFixture.h"
#include "Views/Overlays/WritingNoDraftView.h"
#include "Views/Overlays/WritingNoticeView.h"
#include "Views/Overlays/WritingProgressView.h"

namespace {

using Kind = WritingSuggestions::Kind;
using Case = NoDraftReason::Case;

TEST(WritingProgressViewTest, SaysWhatIsBeingMade)
{
    EXPECT_EQ(WritingProgressView(Kind::draft).text(), QStringLiteral("Drafting\u2026"));
    EXPECT_EQ(WritingProgressView(Kind::reply).text(), QStringLiteral("Drafting\u2026"));
    EXPECT_EQ(WritingProgressView(Kind::rewrite).text(), QStringLiteral("Rewriting\u2026"));
}

TEST(WritingNoDraftViewTest, ANoticeWiderThan380IsLaidOut380Wide)
{
    const WritingNoDraftView view(NoDraftReason(Case::noField));
    EXPECT_EQ(view.width(120), 120);
    EXPECT_EQ(view.width(380), 380);
    EXPECT_EQ(view.width(381), 380);
    EXPECT_EQ(view.width(900), 380);
}

TEST(WritingNoticeViewTest, TheActionRunsThenTheNoticeCloses)
{
    std::vector<QString> calls;
    WritingNotice notice = WritingNotice::accessibilityNeeded();
    notice.perform = [&] { calls.push_back(QStringLiteral("perform")); };
    WritingNoticeView view(notice, [&] { calls.push_back(QStringLiteral("dismiss")); });
    EXPECT_EQ(view.title(), QStringLiteral("Tarvik needs Accessibility to draft"));
    EXPECT_EQ(view.message(), QStringLiteral("Turn on accessibility for this desktop, then ask for the draft again."));
    EXPECT_EQ(view.action(), QStringLiteral("Turn On Accessibility"));
    view.performAction();
    view.dismiss();
    EXPECT_EQ(calls, (std::vector<QString> {"perform", "dismiss", "dismiss"}));
}

// The cards as the notice panel lays them out, offscreen in the light appearance.
using WritingNoticeCardTest = OverlayCardFixture;

TEST_F(WritingNoticeCardTest, AnActionableNoticeIs340WideWithItsMessageWrapped)
{
    WritingNoticeView view(WritingNotice::accessibilityNeeded(), {});
    QQuickItem* card = make("Views/Overlays/WritingNoticeCard.qml", &view);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width(), 340);
    EXPECT_GT(card->implicitHeight(), 60);
}

TEST_F(WritingNoticeCardTest, ANoDraftNoticeKeepsItsNaturalWidthUpTo380)
{
    WritingNoDraftView shortReason(NoDraftReason(Case::emptySingleLine));
    QQuickItem* card = make("Views/Overlays/WritingNoDraftCard.qml", &shortReason);
    ASSERT_TRUE(card);
    const qreal natural = card->property("naturalWidth").toReal();
    EXPECT_LT(natural, 380);
    EXPECT_EQ(card->width(), natural);

    WritingNoDraftView longReason(NoDraftReason::draftFailed(QStringLiteral(
        "The language model did not answer within the time allowed for a draft, so nothing was written.")));
    card = make("Views/Overlays/WritingNoDraftCard.qml", &longReason);
    ASSERT_TRUE(card);
    EXPECT_GT(card->property("naturalWidth").toReal(), 380);
    EXPECT_EQ(card->width(), 380);
    // The wrapped detail makes it taller than one line of each text.
    QQuickItem* detail = card->findChild<QQuickItem*>(QStringLiteral("detail"));
    ASSERT_TRUE(detail);
    EXPECT_GT(detail->property("lineCount").toInt(), 1);
}

}
