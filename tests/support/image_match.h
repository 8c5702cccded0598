#pragma once

#include <QImage>

#include <gtest/gtest.h>

namespace pko::test {

// Compares two pictures as QImage's operator== does (size, format, every pixel). A failure
// reports both sizes (and formats), how many pixels differ and the first one, and saves
// both pictures and their difference (the differing pixels red over a pale copy of the
// expected one) as PNG files in the current directory, the test's own; their names start
// with the test's name.
//   EXPECT_TRUE(test::ImagesMatch(shown, expected));
testing::AssertionResult ImagesMatch(const QImage& actual, const QImage& expected);

}  // namespace pko::test
