/*
 * Checks that the installed Qt translations follow the default locale, judged by button captions
 * of standard dialogs. The test switches the default to Russian, installs and reads the captions,
 * then removes the translator and repeats with the C locale, where no translator is expected. The
 * locale and the translators are shared by the whole process, so the order of these steps matters.
 */
#include "app/qt_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <string>

namespace pko {
namespace {

// Texts in UTF-8, for readable failures; "&" marks the mnemonic.
struct ShownTexts {
    std::string cancel;
    std::string yes;
    std::string save;  // the file dialog's accept button
};

// Builds new dialogs on each call, so the captions reflect the translators installed at that
// moment.
ShownTexts StandardDialogTexts() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::Cancel);
    QFileDialog files;
    // The search below needs Qt's own widgets, which a native dialog would not provide.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    const auto* buttons = files.findChild<QDialogButtonBox*>();
    return {box.button(QMessageBox::Cancel)->text().toStdString(),
            box.button(QMessageBox::Yes)->text().toStdString(),
            buttons ? buttons->button(QDialogButtonBox::Save)->text().toStdString() : ""};
}

// The tests run under LANG=C.UTF-8; a Russian user's locale is set as the default here.
TEST(QtTranslationsTest, StandardDialogsSpeakTheLanguageOfTheLocale) {
    // A default-constructed QLocale copies the current default, so it has to be taken before
    // setDefault.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTranslator* russian = InstallQtTranslations(*qApp);
    ASSERT_NE(russian, nullptr) << "no Qt translations for Russian";
    const ShownTexts inRussian = StandardDialogTexts();
    // Destroying a QTranslator also removes it from the application, so the C locale check starts
    // untranslated.
    delete russian;
    EXPECT_EQ(inRussian.cancel, "Отмена");
    EXPECT_EQ(inRussian.yes, "&Да");
    EXPECT_EQ(inRussian.save, "&Сохранить");

    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(InstallQtTranslations(*qApp), nullptr);
    EXPECT_EQ(StandardDialogTexts().cancel, "Cancel");
    QLocale::setDefault(saved);
}

}  // namespace
}  // namespace pko
