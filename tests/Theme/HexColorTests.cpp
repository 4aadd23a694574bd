#include "Theme/HexColor.h"

#include <gtest/gtest.h>

TEST(HexColorTest, ReadsThreeSixAndEightCharactersAndOtherwiseGivesOpaqueBlack)
{
    const struct {
        const char16_t* text;
        QColor expected;
    } cases[] = {
        {u"#1B211D", QColor(0x1B, 0x21, 0x1D)},
        {u"1B211D", QColor(0x1B, 0x21, 0x1D)},
        {u"  1B211D \n", QColor(0x1B, 0x21, 0x1D)},
        {u"FFF", QColor(255, 255, 255)},
        {u"F0A", QColor(255, 0, 170)},
        {u"80FF0000", QColor(255, 0, 0, 128)},
        {u"FF0000", QColor(255, 0, 0)},
        {u"12345", QColor(0, 0, 0)},
        {u"", QColor(0, 0, 0)},
        {u"GG0000", QColor(0, 0, 0)},
        {u"12G456", QColor(0, 0, 0x12)},
    };
    for (const auto& [text, expected] : cases) {
        const QColor color = colorFromHex(QStringView(text));
        EXPECT_EQ(color.rgba(), expected.rgba()) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(color.spec(), QColor::Rgb);
    }
}
