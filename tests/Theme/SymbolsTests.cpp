#include "Support/LogCapture.h"
#include "Theme/Symbols.h"

#include <gtest/gtest.h>

namespace {

int pixelsOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.alpha() == 255 && pixel.rgb() == colour;
        }
    }
    return count;
}

}

TEST(SymbolsTest, KnownNamesDrawTheirIconInTheTint)
{
    for (const char* name : {"globe", "mic.fill", "hand.tap.fill", "repeat.1"}) {
        const QImage image = Symbols::render(QString::fromLatin1(name), QSize(24, 24), QColor(0xB6, 0x8B, 0x7C));
        EXPECT_GT(pixelsOf(image, qRgb(0xB6, 0x8B, 0x7C)), 20) << name;
        EXPECT_EQ(pixelsOf(image, qRgb(0, 0, 0)), 0) << name;
    }
}

TEST(SymbolsTest, AnUnknownNameDrawsAPlaceholderAndIsLoggedOnce)
{
    LogCapture log;
    const QString name = QStringLiteral("sparkles.unknown");
    const QImage first = Symbols::render(name, QSize(16, 16), Qt::white);
    Symbols::render(name, QSize(16, 16), Qt::white);
    int drawn = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            drawn += first.pixelColor(x, y).alpha() > 0;
        }
    }
    EXPECT_GT(drawn, 0) << "the placeholder";
    const auto mentions = std::count_if(log.entries().begin(), log.entries().end(),
                                        [&](const LogCapture::Entry& entry) { return entry.text.contains(name); });
    EXPECT_EQ(mentions, 1);
}
