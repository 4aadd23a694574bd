#include "Platform/Recognition/TesseractLanguages.h"
#include "Platform/Recognition/TesseractRecognizer.h"

#include <QFont>
#include <QPainter>
#include <gtest/gtest.h>

TEST(TesseractLanguagesTest, ChoosesTheInstalledPacksOfTheDictationLanguages)
{
    const QStringList installed {"eng", "osd", "chi_tra", "nor", "deu", "chi_sim", "equ", "script/Latin"};
    struct Case {
        QStringList dictation;
        QString expected;
    };
    const std::vector<Case> cases {
        {{"nn-NO"}, "nor"},
        {{"nb"}, "nor"},
        {{"zh"}, "chi_tra+chi_sim"},
        {{"de", "en-US", "de"}, "deu+eng"},
        {{"auto"}, "eng"},
        {{"", "fr"}, "eng"},
        {{}, "eng"},
    };
    for (const Case& given : cases) {
        EXPECT_EQ(TesseractLanguages::chosen(given.dictation, installed), given.expected)
            << given.dictation.join(',').toStdString();
    }
}

TEST(TesseractLanguagesTest, NamesPacksByTheirTwoLetterLanguage)
{
    const std::vector<std::pair<QString, std::optional<QString>>> cases {
        {"nor", "no"}, {"chi_sim", "zh"}, {"eng", "en"}, {"deu", "de"}, {"osd", std::nullopt}, {"equ", std::nullopt},
    };
    for (const auto& [pack, code] : cases) {
        EXPECT_EQ(TesseractLanguages::isoCode(pack), code) << pack.toStdString();
    }
}

TEST(TesseractRecognizerTest, ReadsRenderedLinesWithTheirBoxes)
{
    if (!TesseractRecognizer::installedPacks().contains(QStringLiteral("eng"))) {
        GTEST_SKIP() << "the English language pack is not installed";
    }
    QImage image(700, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(40, 20, 640, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Reading text back"));
    painter.drawText(QRect(40, 100, 640, 40), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("from a rendered image"));
    painter.end();

    TesseractRecognizer recognizer;
    const auto lines = recognizer.recognize(image, {QStringLiteral("en")});

    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ(lines->at(0).text, QStringLiteral("Reading text back"));
    EXPECT_EQ(lines->at(1).text, QStringLiteral("from a rendered image"));
    EXPECT_NEAR(lines->at(1).box.center().y(), 120, 5);
    EXPECT_NEAR(lines->at(0).box.left(), 42, 5);
    EXPECT_GE(lines->at(0).confidence, 0.4);
}
