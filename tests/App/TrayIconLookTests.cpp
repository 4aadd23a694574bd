#include "App/TrayIconLook.h"
#include "Services/Companion/CompanionFixture.h"

#include <QSystemTrayIcon>

using namespace CompanionTesting;

namespace {

class TrayIconLookTest : public CompanionTest {
protected:
    static QImage drawn(const QIcon& icon) { return icon.pixmap(16).toImage(); }

    const QImage pencil = drawn(QIcon(QStringLiteral(":/symbols/pencil.svg")));
};

}

// The label follows the companion: the drafting sentence while a suggestion is drafted, "Tarvik"
// before and after, with the pencil only while drafting.
TEST_F(TrayIconLookTest, TheLabelSaysWhenASuggestionIsBeingWritten)
{
    QSystemTrayIcon icon;
    new TrayIconLook(icon, *service);
    EXPECT_EQ(icon.toolTip(), QStringLiteral("Tarvik"));
    EXPECT_NE(drawn(icon.icon()), pencil);

    WritingCompanionServicePeer::ask(*service, typed(), true);
    ASSERT_TRUE(service->isDrafting());
    EXPECT_EQ(icon.toolTip(), QStringLiteral("Tarvik, writing a suggestion"));
    EXPECT_EQ(drawn(icon.icon()), pencil);

    model.answer(0, QStringLiteral("whole afternoon."));
    ASSERT_FALSE(service->isDrafting());
    EXPECT_EQ(icon.toolTip(), QStringLiteral("Tarvik"));
    EXPECT_NE(drawn(icon.icon()), pencil);
}
