/*
 * Runs ImagesMatch on small pictures made in memory: equal and null pairs pass, then a pair with
 * two changed pixels and a pair of unequal sizes fail, and their messages and saved files are
 * checked. The files are numbered by failing comparison within the test, so a failing call added
 * earlier would shift the names used below.
 */
#include "image_match.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace pko::test {
namespace {

QImage White(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

std::string Message(const testing::AssertionResult& result) { return result.message(); }

TEST(ImagesMatch, ReportsTheSizesTheCountAndTheFirstPixelAndSavesThePictures) {
    EXPECT_TRUE(ImagesMatch(White(10, 10), White(10, 10)));
    EXPECT_TRUE(ImagesMatch(QImage(), QImage()));

    QImage spotted = White(10, 10);
    spotted.setPixel(3, 4, qRgb(255, 0, 0));
    spotted.setPixel(8, 9, qRgb(0, 0, 0));
    const testing::AssertionResult spots = ImagesMatch(spotted, White(10, 10));
    ASSERT_FALSE(spots);
    EXPECT_NE(Message(spots).find("actual 10x10"), std::string::npos) << Message(spots);
    // Colours are written as alpha, red, green, blue: #ffff0000 is opaque red.
    EXPECT_NE(Message(spots).find("first at (3, 4): #ffff0000 instead of #ffffffff"),
              std::string::npos)
        << Message(spots);
    EXPECT_NE(Message(spots).find("2 of the 100 pixels"), std::string::npos) << Message(spots);
    const QString prefix =
        QStringLiteral("ImagesMatch.ReportsTheSizesTheCountAndTheFirstPixelAndSavesThePictures-1-");
    // Loading a PNG may give another pixel format than RGB32, and operator== compares formats too,
    // so the format is brought back first.
    EXPECT_EQ(QImage(prefix + "actual.png").convertToFormat(QImage::Format_RGB32), spotted);
    EXPECT_EQ(QImage(prefix + "expected.png").convertToFormat(QImage::Format_RGB32), White(10, 10));
    const QImage difference(prefix + "difference.png");
    EXPECT_EQ(difference.pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_EQ(difference.pixel(8, 9), qRgb(255, 0, 0));
    EXPECT_NE(difference.pixel(0, 0), qRgb(255, 0, 0));

    const testing::AssertionResult sizes = ImagesMatch(White(10, 8), White(12, 8));
    ASSERT_FALSE(sizes);
    EXPECT_NE(Message(sizes).find("actual 10x8"), std::string::npos) << Message(sizes);
    EXPECT_NE(Message(sizes).find("expected 12x8"), std::string::npos) << Message(sizes);
    // chopped(2) takes the "1-" off the prefix; this is the second failing comparison, the two
    // matching ones having used no number.
    EXPECT_TRUE(QFileInfo::exists(prefix.chopped(2) + "2-difference.png"));

    EXPECT_FALSE(ImagesMatch(QImage(), White(1, 1)));
}

}  // namespace
}  // namespace pko::test
