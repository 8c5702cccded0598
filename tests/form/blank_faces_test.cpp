#include "form/blank_faces.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QRawFont>

#include <optional>
#include <string>

#include "form/font_file_table.h"

namespace pko {
namespace {

// Whatever other files of the family the system holds, and whichever of them Qt lists last,
// Qt draws each face of the blank from the file found for it: the same build of the font.
TEST(BlankFacesTest, QtDrawsEachFaceFromItsFoundFile) {
    const BlankFaces& faces = LoadBlankFaces();
    if (faces.family.isEmpty()) GTEST_SKIP() << "none of the blank's families is installed";
    ASSERT_FALSE(faces.files.isEmpty());
    ASSERT_LE(faces.files.size(), 2);
    for (qsizetype i = 0; i < faces.files.size(); ++i) {
        QFont font(faces.family);
        font.setStyleHint(QFont::Monospace, QFont::NoFontMerging);
        font.setWeight(i == 0 ? QFont::Normal : QFont::Bold);
        font.setPixelSize(20);
        const QByteArray drawn = QRawFont::fromFont(font).fontTable("head");
        const std::optional<std::string> found =
            FontFileTable(QFile::encodeName(faces.files[i]).toStdString(), "head");
        ASSERT_TRUE(found) << faces.files[i].toStdString();
        EXPECT_EQ(drawn.toStdString(), *found) << faces.files[i].toStdString();
    }
}

}  // namespace
}  // namespace pko
