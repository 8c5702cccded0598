/*
 * Compares two pictures and, when they differ, builds a failure message that can be understood
 * without a debugger. It counts the differing pixels in the area both pictures share, names the
 * first one, and saves the actual picture, the expected one and a difference picture as PNG files
 * in the current directory.
 */
#include "image_match.h"

#include <QColor>
#include <QDir>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <utility>

namespace pko::test {
namespace {

std::string SizeText(const QImage& image) {
    return std::to_string(image.width()) + "x" + std::to_string(image.height()) + " (format " +
           std::to_string(static_cast<int>(image.format())) + ")";
}

std::string ColorText(QRgb pixel) {
    return QColor::fromRgba(pixel).name(QColor::HexArgb).toStdString();
}

// A name unique within the test run: the test's own, and a count for a test comparing often.
QString PicturePrefix() {
    static int count = 0;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("picture");
    // Names of parameterised tests contain slashes, which would be taken for folders in the file
    // name.
    return QString::fromStdString(name).replace(QLatin1Char('/'), QLatin1Char('_')) +
           QStringLiteral("-%1").arg(++count);
}

}  // namespace

testing::AssertionResult ImagesMatch(const QImage& actual, const QImage& expected) {
    if (actual == expected) return testing::AssertionSuccess();

    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "pictures differ: actual " << SizeText(actual) << ", expected "
            << SizeText(expected);
    const int width = std::min(actual.width(), expected.width());
    const int height = std::min(actual.height(), expected.height());
    // A 32-bit format lets setPixel take any colour, whatever the format of the expected picture.
    QImage difference = expected.copy(0, 0, width, height).convertToFormat(QImage::Format_RGB32);
    long long differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb want = expected.pixel(x, y);
            const QRgb got = actual.pixel(x, y);
            if (want == got) {
                // Equal pixels become a pale gray between 192 (black) and 255 (white), so the
                // picture stays recognisable behind the red ones.
                const int gray = 192 + qGray(want) / 4;
                difference.setPixel(x, y, qRgb(gray, gray, gray));
                continue;
            }
            difference.setPixel(x, y, qRgb(255, 0, 0));
            // Pixels are visited row by row from the top, so the one named is the leftmost in the
            // topmost differing row.
            if (differing++ == 0) {
                failure << "; first at (" << x << ", " << y << "): " << ColorText(got)
                        << " instead of " << ColorText(want);
            }
        }
    }
    failure << "; " << differing << " of the " << static_cast<long long>(width) * height
            << " pixels both have differ";
    // The comparison at the top also covers the format and the colour space, so it can fail with
    // no pixel differing.
    if (differing == 0 && actual.size() == expected.size()) {
        failure << " (the formats or the colour spaces differ)";
    }

    const QString prefix = PicturePrefix();
    QStringList saved;
    const std::pair<const QImage*, const char*> pictures[] = {
        {&actual, "actual"}, {&expected, "expected"}, {&difference, "difference"}};
    for (const auto& [image, kind] : pictures) {
        const QString file =
            prefix + QLatin1Char('-') + QLatin1String(kind) + QStringLiteral(".png");
        // Just the files really written are listed; an empty picture or a failed save is left out.
        if (!image->isNull() && image->save(file)) saved << file;
    }
    failure << "\n  saved in " << QDir::currentPath().toStdString() << ": "
            << saved.join(QStringLiteral(", ")).toStdString();
    return failure;
}

}  // namespace pko::test
