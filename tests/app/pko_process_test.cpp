/*
 * Runs the built pko binary as a child process and checks what shows from outside: exit codes,
 * messages on stderr, files written and libraries loaded. Command tests prepare files in the
 * current folder, run pko through RunPko or a variant with other fonts, loader reports or a
 * file-size limit, and often compare the outcome with what this process computes from the same
 * order. Window tests first wait until pko handles SIGTERM, so that the signal they send next
 * closes the window in an orderly way. File names are mostly relative, so tests depend on the
 * folder they run in.
 */
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/start_order.h"
#include "file_bytes.h"
#include "form/form_export.h"
#include "image_match.h"
#include "order/order_files.h"
#include "page_raster.h"
#include "sample_order.h"
#include "text/code_pages.h"

namespace pko {
namespace {

using namespace std::chrono_literals;

// What remains of a finished run. exitCode is pko's own code, or -1 when the process crashed or
// was killed, so such an end cannot pass for an expected 0, 1 or 2.
struct Finished {
    int exitCode = -1;
    QString errors;
};

// Waits up to a minute. A run that did not start or finish is reported by the EXPECT here, but the
// calling test goes on with the returned values. Standard output stays out of `errors`, since the
// two channels are not merged.
Finished RunPko(const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PKO_BINARY), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// The record as the bytes of an order file, in a string that can be compared directly with what
// ReadFileBytes returns.
std::string ImageOf(const OrderRecord& record) {
    const OrderImage image = record.ToImage();
    return {image.begin(), image.end()};
}

TEST(CommandLine, BadOrderFileOrOutputFailsWithAMessage) {
    test::WriteFileBytes("short.zet", std::string(100, '\0'));
    // The result of WriteOrderFile tests true on failure, hence ASSERT_FALSE: without this file
    // the case that uses it would fail for the wrong reason.
    ASSERT_FALSE(WriteOrderFile("good.zet", test::SampleOrder()));
    struct Case {
        QStringList arguments;
        QString named;  // the file the message names
    };
    // The cases fail at different points: an order that is not there, one that is too short, a
    // window start with a missing order, and output into a folder that does not exist. In the
    // fourth case the order is good, so the message must name the output and not the order.
    const Case cases[] = {
        {{"--export-pdf", "out.pdf", "missing.zet"}, "missing.zet"},
        {{"--export-png", "out.png", "short.zet"}, "short.zet"},
        {{"missing.zet"}, "missing.zet"},
        {{"--export-pdf", "no-folder/out.pdf", "good.zet"}, "no-folder/out.pdf"},
        {{"--export-png", "no-folder/out.png"}, "no-folder/out.png"},
    };
    for (const Case& c : cases) {
        const Finished run = RunPko(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(c.named)) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("Не удалось"))) << run.errors.toStdString();
    }
    // These two outputs belong to the cases whose order could not be read and could have been
    // created in the current folder, so their absence shows that a bad order leaves no output
    // behind.
    EXPECT_FALSE(QFile::exists("out.pdf") || QFile::exists("out.png"));
}

TEST(CommandLine, PdfExportOfAWrongOrderWarnsAndExportsAllTheSame) {
    OrderRecord wrong = test::SampleOrder();
    // Both values are well formed but impossible: February has no 31st day, and 12,345 has three
    // digits after the comma where kopecks take two. Each brings one warning, while the exit code
    // stays 0.
    wrong.docDate = "31.02.2026";
    wrong.amountText = "12,345";
    ASSERT_FALSE(WriteOrderFile("wrong.zet", wrong));
    const Finished run = RunPko({"--export-pdf", "wrong.pdf", "wrong.zet"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(QFile::exists("wrong.pdf"));
    // Both warnings are looked for as one string, so their order and the line break between them
    // are checked too, not just their wording.
    EXPECT_TRUE(run.errors.contains(
        QStringLiteral("pko: предупреждение: Дата «31.02.2026»: такого дня нет.\n"
                       "pko: предупреждение: Сумма «12,345»: больше двух цифр копеек.\n")))
        << run.errors.toStdString();
    // The counterpart: a correct order must give no warning, or the warnings above would prove
    // nothing.
    ASSERT_FALSE(WriteOrderFile("right.zet", test::SampleOrder()));
    EXPECT_FALSE(RunPko({"--export-pdf", "right.pdf", "right.zet"})
                     .errors.contains(QStringLiteral("предупреждение")));
    // Several orders: each warning names its order.
    EXPECT_TRUE(RunPko({"--export-pdf", "both.pdf", "right.zet", "wrong.zet"})
                    .errors.contains(QStringLiteral("pko: предупреждение: ордер № 17: Дата")));
}

// Asks pdfinfo for the page count. "Pages:   3" gives 3; without such a line, or when pdfinfo
// cannot be run, the capture is empty and toInt gives 0, which fails the caller's comparison.
int PdfPages(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
}

// Several orders into one PDF, in the order given, one or two to a sheet; one that cannot be
// read writes nothing.
TEST(CommandLine, PdfExportOfSeveralOrders) {
    for (const char* name : {"a.zet", "b.zet", "c.zet"}) {
        ASSERT_FALSE(WriteOrderFile(name, test::SampleOrder()));
    }
    EXPECT_EQ(RunPko({"--export-pdf", "three.pdf", "a.zet", "b.zet", "c.zet"}).exitCode, 0);
    EXPECT_EQ(PdfPages(QStringLiteral("three.pdf")), 3);
    // An odd number of orders on purpose: three at two to a sheet need 2 pages, the second one
    // half used, so an order left over at the end must not be dropped.
    EXPECT_EQ(
        RunPko({"--export-pdf", "two.pdf", "--two-per-page", "a.zet", "b.zet", "c.zet"}).exitCode,
        0);
    EXPECT_EQ(PdfPages(QStringLiteral("two.pdf")), 2);
    // The readable order comes first, so a PDF written order by order would already hold a page
    // when the missing one is met; none.pdf must not exist all the same.
    const Finished missing = RunPko({"--export-pdf", "none.pdf", "a.zet", "missing.zet"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("missing.zet")))
        << missing.errors.toStdString();
    EXPECT_FALSE(QFile::exists("none.pdf"));
}

TEST(CommandLine, JournalOfAFolderIntoCsv) {
    std::filesystem::create_directory("orders");
    ASSERT_FALSE(WriteOrderFile("orders/1.zet", test::SampleOrder()));
    // Five bytes make no order. The journal still ends with 0 and gives the file a row of its own.
    test::WriteFileBytes("orders/short.zet", "short");
    EXPECT_EQ(RunPko({"--journal", "journal.csv", "orders"}).exitCode, 0);
    const std::string csv = test::ReadFileBytes("journal.csv");
    EXPECT_TRUE(csv.starts_with("Номер,Дата,Плательщик,Сумма,Основание,Файл,Ошибка\r\n")) << csv;
    // The last column is the error: for the good order the line ends right after the comma. For
    // short.zet the check stops at that comma, since an error text may follow.
    EXPECT_NE(csv.find(",1.zet,\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",short.zet,"), std::string::npos) << csv;

    // The spreadsheet's form: ";" and Windows-1251, also with the folder left out.
    std::filesystem::create_directory("po");
    // The second command line below names no folder, and the journal then reads "po". The same
    // order lies in both places, so one set of checks serves both runs.
    std::filesystem::copy_file("orders/1.zet", "po/1.zet");
    for (const QStringList& arguments : {QStringList{"--journal", "excel.csv", "orders", "--excel"},
                                         QStringList{"--journal", "excel.csv", "--excel"}}) {
        EXPECT_EQ(RunPko(arguments).exitCode, 0);
        const std::string excel = test::ReadFileBytes("excel.csv");
        // The expected heading is converted to Windows-1251 as well and must stand at the very
        // start, so no byte order mark may come before it.
        EXPECT_TRUE(excel.starts_with(Utf8ToCp1251("Номер;Дата;Плательщик;Сумма;").text)) << excel;
        EXPECT_NE(excel.find(";1.zet;\r\n"), std::string::npos) << excel;
    }
    // An option the journal does not take is a usage error, code 2; the missing folder below is a
    // well-formed command whose work fails, code 1.
    EXPECT_EQ(RunPko({"--journal", "excel.csv", "orders", "--utf16"}).exitCode, 2);

    const Finished missing = RunPko({"--journal", "journal.csv", "no-such-folder"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("no-such-folder")))
        << missing.errors.toStdString();
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("такой папки нет")))
        << missing.errors.toStdString();
}

// As cron or ssh start it: no display, no platform named, no runtime folder.
QProcessEnvironment WithoutASession() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tests may themselves run with one of these set, for example an offscreen platform, and a
    // pko that inherits it could open its window after all.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

TEST(CommandLine, WindowWithoutADisplaySaysSoAndPointsToTheExport) {
    ASSERT_FALSE(WriteOrderFile(kLastOrderFileName, test::SampleOrder()));
    // The kept order is read before the run, so the last check can show that a window that failed
    // to open left the file as it was.
    const std::string kept = test::ReadFileBytes(kLastOrderFileName);
    const Finished run = RunPko({}, WithoutASession());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("графический сеанс")))
        << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("--export-pdf"))) << run.errors.toStdString();
    EXPECT_EQ(test::ReadFileBytes(kLastOrderFileName), kept);
}

TEST(CommandLine, BatchCommandsThatWorkPrintNothingOnStandardError) {
    ASSERT_FALSE(WriteOrderFile("good.zet", test::SampleOrder()));
    std::filesystem::create_directory("po");
    test::WriteFileBytes("payers.csv",
                         "Предприятие,Адрес,Телефон,Р/Счет,Банк,Банк 2,Банк 3,ИНН,БИК,К/Счет\n"
                         "ООО Ромашка,,,,,,,,,\n");
    // The commands run in this order in one folder, so the payers' export comes after the import
    // that supplies its table. --journal names no folder and reads "po", which is why that folder
    // is created above.
    const QStringList commands[] = {
        {"--export-pdf", "out.pdf", "good.zet"},
        {"--export-png", "out.png"},
        {"--payers-import", "payers.csv"},
        {"--payers-export", "out.csv"},
        {"--journal", "journal.csv"},
    };
    for (const QStringList& command : commands) {
        // Without a session, a command that needlessly asked for a display would fail here or
        // leave a message on stderr.
        const Finished run = RunPko(command, WithoutASession());
        EXPECT_EQ(run.exitCode, 0) << command.join(' ').toStdString();
        EXPECT_EQ(run.errors, QString()) << command.join(' ').toStdString();
    }
}

TEST(CommandLine, HelpVersionAndUsageErrors) {
    // Help and version go to standard output, which RunPko does not return, so these two runs use
    // QProcess directly.
    QProcess help;
    help.start(QStringLiteral(PKO_BINARY), {"--help"});
    ASSERT_TRUE(help.waitForFinished());
    EXPECT_EQ(help.exitCode(), 0);
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    EXPECT_TRUE(text.contains("--export-pdf") && text.contains("--export-png"))
        << text.toStdString();

    QProcess version;
    version.start(QStringLiteral(PKO_BINARY), {"--version"});
    ASSERT_TRUE(version.waitForFinished());
    EXPECT_TRUE(version.readAllStandardOutput().startsWith("pko "));

    // Three kinds of wrong command line: an unknown option, an option without its value, and two
    // orders for a window that shows one. Code 2 keeps them apart from commands that were
    // understood but failed, which end with 1.
    for (const QStringList& wrong :
         {QStringList{"--bogus"}, QStringList{"--export-pdf"}, QStringList{"a.zet", "b.zet"}}) {
        EXPECT_EQ(RunPko(wrong).exitCode, 2) << wrong.join(' ').toStdString();
    }
}

TEST(CommandLine, PngExportOfTheStartOrderIsTheWindowsPicture) {
    ASSERT_FALSE(WriteOrderFile(kLastOrderFileName, test::SampleOrder()));
    // No order is named, so pko has to choose the start order itself, as
    // LoadStartOrder(std::nullopt) does below; both find the file written just before.
    ASSERT_EQ(RunPko({"--export-png", "start.png"}).exitCode, 0);
    const QImage written(QStringLiteral("start.png"));
    ASSERT_EQ(written.size(), QSize(1154, 792));
    // The PNG reader chooses the pixel format by the file, so the picture is brought to a known
    // one before it is compared.
    EXPECT_TRUE(test::ImagesMatch(
        written.convertToFormat(QImage::Format_RGB32),
        RenderScreenForm(LoadStartOrder(std::nullopt).record, FormAppearance{1, 1, kBlack})));
}

// The exports set the font system up with the blank's faces only; this process has the whole
// system's fonts, as the window has.
TEST(CommandLine, PdfExportDrawsThePageAsWithTheSystemsFonts) {
    ASSERT_FALSE(WriteOrderFile("good.zet", test::SampleOrder()));
    ASSERT_EQ(RunPko({"--export-pdf", "process.pdf", "good.zet"}).exitCode, 0);
    ASSERT_FALSE(ExportPdf("here.pdf", test::SampleOrder(), FormAppearance{1, 1, kBlack}));
    QString error;
    // Both PDFs pass through the same gs at the same resolution, so a difference between the
    // pictures comes from the PDFs and not from the way they are rasterized.
    const QImage process = test::RasterizePage("process.pdf", 1, 150, error);
    ASSERT_FALSE(process.isNull()) << error.toStdString();
    const QImage here = test::RasterizePage("here.pdf", 1, 150, error);
    ASSERT_FALSE(here.isNull()) << error.toStdString();
    EXPECT_TRUE(test::ImagesMatch(process, here));
}

// A font configuration of the system's own with one change on top, as a user's desktop may
// have: `rule` inside <fontconfig>.
QString SystemFontsWith(const char* name, const char* rule) {
    // The system's file is included first and the rule follows, so the rule works on top of it.
    // The returned path is absolute and fits FONTCONFIG_FILE whatever folder the reader runs in. A
    // second call with the same name replaces the file, which is how a test changes a
    // configuration without changing its path.
    test::WriteFileBytes(name, std::string("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                           "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf"
                                           "</include>\n") +
                                   rule + "\n</fontconfig>\n");
    return QString::fromStdString((std::filesystem::current_path() / name).string());
}

// Like RunPko, but with FONTCONFIG_FILE set for the child alone. The fonts of this process stay as
// they were, so pages and pictures drawn here can serve as the reference.
Finished RunPkoWithFonts(const QStringList& arguments, const QString& fontConfig) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FONTCONFIG_FILE", fontConfig);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PKO_BINARY), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// Other monospace and default families preferred: the blank is found by its own families and
// scaled by the resolution alone, so the exports still draw this process's picture and page.
TEST(CommandLine, ExportsDoNotFollowOtherPreferredFamilies) {
    ASSERT_FALSE(WriteOrderFile("good.zet", test::SampleOrder()));
    // The record is read back from the file instead of being taken from SampleOrder, so the
    // reference has gone through the same loading as the order pko opens.
    const OrderRecord record = LoadStartOrder(std::string("good.zet")).record;
    ASSERT_FALSE(ExportPdf("here.pdf", record, FormAppearance{1, 1, kBlack}));
    QString error;
    const QImage page = test::RasterizePage("here.pdf", 1, 150, error);
    ASSERT_FALSE(page.isNull()) << error.toStdString();
    const QImage picture = RenderScreenForm(record, FormAppearance{1, 1, kBlack});

    // One configuration prefers other monospace families, the other a serif face as the default
    // family. Strong binding gives these preferences more weight than ordinary aliases, so a
    // look-up by a general family name would really get another face.
    const QString configs[] = {
        SystemFontsWith("mono.conf",
                        "<alias binding=\"strong\"><family>monospace</family>"
                        "<prefer><family>DejaVu Sans Mono</family><family>Nimbus Mono PS</family>"
                        "<family>FreeMono</family></prefer></alias>"),
        SystemFontsWith("default.conf",
                        "<alias binding=\"strong\"><family>sans-serif</family>"
                        "<prefer><family>DejaVu Serif</family><family>Liberation Serif</family>"
                        "</prefer></alias>"),
    };
    for (const QString& config : configs) {
        SCOPED_TRACE(config.toStdString());
        ASSERT_EQ(RunPkoWithFonts({"--export-png", "there.png", "good.zet"}, config).exitCode, 0);
        // Plain equality instead of ImagesMatch: with the same faces and the same scale, not one
        // pixel may differ.
        EXPECT_TRUE(QImage(QStringLiteral("there.png")).convertToFormat(QImage::Format_RGB32) ==
                    picture);
        ASSERT_EQ(RunPkoWithFonts({"--export-pdf", "there.pdf", "good.zet"}, config).exitCode, 0);
        const QImage there = test::RasterizePage("there.pdf", 1, 150, error);
        ASSERT_FALSE(there.isNull()) << error.toStdString();
        EXPECT_TRUE(there == page);
    }
}

// The font system's answer about the blank's faces is kept between runs: the next export
// reads it and draws the same page, until the configuration it came from changes.
TEST(CommandLine, AKeptFontLookUpServesUntilTheConfigurationChanges) {
    ASSERT_FALSE(WriteOrderFile("good.zet", test::SampleOrder()));
    ASSERT_FALSE(ExportPdf("here.pdf", test::SampleOrder(), FormAppearance{1, 1, kBlack}));
    QString error;
    const QImage page = test::RasterizePage("here.pdf", 1, 150, error);
    ASSERT_FALSE(page.isNull()) << error.toStdString();
    // In a folder of its own: the folder of a configuration file is among what the answer
    // came from, and this one's stays unchanged while the exports write theirs.
    std::filesystem::create_directory("fontconfig");
    const QString config = SystemFontsWith("fontconfig/fonts.conf", "");
    const std::filesystem::path kept = "cache/pko/blank-faces";  // in this test's XDG_CACHE_HOME
    // Set at the end of each pass. The first export writes the answer and the second must leave
    // its time unchanged; the first pass has nothing to compare with yet.
    std::filesystem::file_time_type keptAt;
    for (const char* pdf : {"asked.pdf", "kept.pdf"}) {
        SCOPED_TRACE(pdf);
        ASSERT_EQ(RunPkoWithFonts({"--export-pdf", pdf, "good.zet"}, config).exitCode, 0);
        EXPECT_TRUE(test::RasterizePage(pdf, 1, 150, error) == page);
        ASSERT_TRUE(std::filesystem::exists(kept));
        // Read, the answer is not written again.
        if (std::string(pdf) == "kept.pdf") {
            EXPECT_EQ(std::filesystem::last_write_time(kept), keptAt);
        }
        keptAt = std::filesystem::last_write_time(kept);
    }

    // Without the faces it named, the kept answer no longer holds.
    SystemFontsWith("fontconfig/fonts.conf",
                    "<selectfont><rejectfont><glob>*LiberationMono*</glob></rejectfont>"
                    "</selectfont>");
    // Either outcome is right: pko may fail for want of the faces or draw with others. Just a
    // successful run with the very same page would mean that the old answer was still used. After
    // a failed run the || skips the rasterizing.
    const Finished run = RunPkoWithFonts({"--export-pdf", "changed.pdf", "good.zet"}, config);
    EXPECT_TRUE(run.exitCode != 0 || test::RasterizePage("changed.pdf", 1, 150, error) != page);
}

// A rule of a user's configuration for a range of sizes in the middle (no smoothing from 8 to
// 16 pixels, as for fonts drawn sharp on screen): the answer keeps no rendering of its own for
// the window's loads, which then go through the system's configuration and follow the rule.
TEST(CommandLine, ARuleForARangeOfSizesLeavesTheWindowTheSystemsRendering) {
    ASSERT_FALSE(WriteOrderFile("good.zet", test::SampleOrder()));
    std::filesystem::create_directory("ranged");
    // Both tests of the match must hold, so sizes from 8 to 16 lose smoothing while 7 and 17 keep
    // it. Comparing one very small and one very large size would not reveal such a rule.
    const QString config = SystemFontsWith(
        "ranged/fonts.conf",
        "<match target=\"font\"><test name=\"pixelsize\" compare=\"more_eq\"><double>8</double>"
        "</test><test name=\"pixelsize\" compare=\"less_eq\"><double>16</double></test>"
        "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit></match>");
    ASSERT_EQ(RunPkoWithFonts({"--export-pdf", "ranged.pdf", "good.zet"}, config).exitCode, 0);
    std::ifstream kept("cache/pko/blank-faces");  // in this test's XDG_CACHE_HOME
    ASSERT_TRUE(kept);
    // The kept file is read as lines told apart by their first word. A "family" line proves that
    // the file holds an answer at all; without that check an empty file would also pass for one
    // without "loading" lines.
    bool family = false;
    bool loading = false;
    for (std::string line; std::getline(kept, line);) {
        family = family || line.starts_with("family ");
        loading = loading || line.starts_with("loading ");
    }
    ASSERT_TRUE(family);
    EXPECT_FALSE(loading);
}

TEST(CommandLine, MissingFacesNameThePackageToInstall) {
    std::filesystem::create_directory("no-fonts");
    // Unlike SystemFontsWith, this configuration does not include the system's file. Its one font
    // folder is empty, so fontconfig has no face to offer.
    test::WriteFileBytes("empty.conf",
                         "<?xml version=\"1.0\"?>\n<fontconfig><dir>no-fonts</dir>"
                         "<cachedir>no-fonts</cachedir></fontconfig>\n");
    const QString config =
        QString::fromStdString((std::filesystem::current_path() / "empty.conf").string());
    for (const char* option : {"--export-png", "--export-pdf"}) {
        const Finished run = RunPkoWithFonts({option, "out"}, config);
        EXPECT_EQ(run.exitCode, 1) << option;
        EXPECT_TRUE(run.errors.contains(QStringLiteral("fonts-liberation2")))
            << run.errors.toStdString();
    }
    // Both options were given the same output name, so one check after the loop covers both.
    EXPECT_FALSE(QFile::exists("out"));
}

// The shared objects the dynamic loader maps into a run of pko, by file name, as it reports
// them itself (LD_DEBUG=files), so libraries opened late by dlopen count too.
QStringList LoadedLibraries(const QStringList& arguments, int expectedExit) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_DEBUG", "files");
    // Without the office setting: the server's library is looked for among the rest.
    environment.remove("PKO_DATABASE");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PKO_BINARY), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), expectedExit) << arguments.join(' ').toStdString();
    QStringList libraries;
    // A report such as "file=/usr/lib/libQt6Gui.so.6 [0]" gives libQt6Gui.so.6: the capture ends
    // at the first blank, and section keeps what follows the last slash. Lines without "file=" are
    // passed over, and a library reported several times stays in the list several times.
    static const QRegularExpression loaded(QStringLiteral("file=(\\S+)"));
    for (const QString& line : QString::fromLocal8Bit(process.readAllStandardError()).split('\n')) {
        if (const auto match = loaded.match(line); match.hasMatch()) {
            libraries << match.captured(1).section('/', -1);
        }
    }
    return libraries;
}

// Comparing the start of the name leaves version suffixes out of it, and one prefix can cover a
// group: "libQt6" matches libQt6Core.so.6 as well as libQt6Gui.so.6.
bool LoadsAny(const QStringList& libraries, const char* prefix) {
    return std::any_of(libraries.begin(), libraries.end(), [&](const QString& library) {
        return library.startsWith(QLatin1String(prefix));
    });
}

TEST(Launcher, CommandsThatDrawNothingLoadNeitherQtNorThePrintSystem) {
    std::filesystem::create_directory("po");
    test::WriteFileBytes("in.csv",
                         "Предприятие,Адрес,Телефон,Р/Счет,Банк,Банк 2,Банк 3,ИНН,БИК,К/Счет\r\n"
                         "Альфа,Тверь\r\n");
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    // Usage errors are among the cases too: a wrong command line has to be recognized and answered
    // before the drawing libraries are loaded.
    const Case cases[] = {
        {{"--version"}, 0},
        {{"--help"}, 0},
        {{"--bogus"}, 2},
        {{"--payers-import", "in.csv"}, 0},
        {{"--payers-export", "out.csv"}, 0},
        {{"--payers-export", "excel.csv", "--excel"}, 0},
        {{"--payers-export", "other.csv", "--bogus"}, 2},
        {{"--journal", "journal.csv"}, 0},
    };
    for (const Case& c : cases) {
        const QStringList libraries = LoadedLibraries(c.arguments, c.exitCode);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // An empty list would let all the checks below pass without proving anything.
        EXPECT_FALSE(libraries.isEmpty()) << "the loader reported nothing";
        for (const char* prefix : {"libQt6", "libcups", "libpko_", "libfontconfig", "libpq"}) {
            EXPECT_FALSE(LoadsAny(libraries, prefix)) << libraries.join(' ').toStdString();
        }
    }
    // The imported row had two fields; the export fills it up to the ten columns of the heading,
    // hence the run of commas at its end.
    EXPECT_TRUE(test::ReadFileBytes("out.csv").ends_with("Альфа,Тверь,,,,,,,,\r\n"));
    // The expected bytes are written out here, so this check does not lean on the program's own
    // code page conversion.
    EXPECT_TRUE(test::ReadFileBytes("excel.csv")
                    .ends_with("\xC0\xEB\xFC\xF4\xE0;\xD2\xE2\xE5\xF0\xFC;;;;;;;;\r\n"));
    // The wrong option stands after a valid command and file name, so its absence shows that the
    // whole command line is checked before the output is created.
    EXPECT_FALSE(std::filesystem::exists("other.csv"));

    // The same evidence sees the exports' library where a command draws.
    const QStringList drawing = LoadedLibraries({"--export-png", "out.png"}, 0);
    EXPECT_TRUE(LoadsAny(drawing, "libpko_export") && LoadsAny(drawing, "libQt6Gui"))
        << drawing.join(' ').toStdString();
}

TEST(Launcher, ExportsLoadNeitherTheWidgetsNorThePrintSystem) {
    ASSERT_FALSE(WriteOrderFile("good.zet", test::SampleOrder()));
    for (const char* option : {"--export-pdf", "--export-png"}) {
        const QStringList libraries = LoadedLibraries({option, "out", "good.zet"}, 0);
        // Finding libQt6Gui shows that the loader's report was read, which gives the absence of
        // the other libraries its meaning.
        EXPECT_TRUE(LoadsAny(libraries, "libQt6Gui")) << option;
        for (const char* prefix :
             {"libcups", "libQt6Widgets", "libQt6PrintSupport", "libpko_window"}) {
            EXPECT_FALSE(LoadsAny(libraries, prefix))
                << option << libraries.join(' ').toStdString();
        }
    }
}

TEST(Launcher, FindsItsLibrariesWhereTheInstallPutsThemOrSaysOneIsMissing) {
    namespace fs = std::filesystem;
    const fs::path built = PKO_BINARY;
    const fs::path bin = "installed/bin";
    // The library folder is given relative to bin, so the copied tree has the layout of an
    // installation. bin is created first because a relative path that climbs out of it with ".."
    // can be resolved only when bin exists.
    const fs::path lib = bin / PKO_LIBRARY_DIR_FROM_BIN;
    fs::create_directories(bin);
    fs::create_directories(lib);
    fs::copy_file(built, bin / "pko");
    for (const char* library : {"libpko_window.so", "libpko_export.so"}) {
        fs::copy_file(built.parent_path() / library, lib / library);
    }
    // This copy has no libraries beside it, though they still lie in the build folder. A binary
    // that went back to the build path would succeed here and write alone.png.
    fs::create_directory("alone");
    fs::copy_file(built, "alone/pko");

    QProcess installed;
    installed.start(QString::fromStdString((bin / "pko").string()), {"--export-png", "out.png"});
    ASSERT_TRUE(installed.waitForFinished(60000));
    EXPECT_EQ(installed.exitCode(), 0) << installed.readAllStandardError().toStdString();
    EXPECT_TRUE(fs::exists("out.png"));

    QProcess alone;
    alone.start(QStringLiteral("alone/pko"), {"--export-png", "alone.png"});
    ASSERT_TRUE(alone.waitForFinished(60000));
    EXPECT_EQ(alone.exitCode(), 1);
    EXPECT_TRUE(alone.readAllStandardError().contains("«libpko_export.so»"));
    EXPECT_FALSE(fs::exists("alone.png"));
}

// True once `pid` has a handler for SIGTERM, that is once the window runs its event loop.
bool CatchesSigterm(qint64 pid) {
    // When the file cannot be read, for instance because the process is gone, the loop finds no
    // line and the answer is false.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            // The mask is hexadecimal, with bit n-1 standing for signal n. SIGTERM is 15, so a
            // mask of 4000 has its bit set: shifted right by 14 it gives 1. substr skips
            // "SigCgt:", and stoull skips the blank space after it.
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (SIGTERM - 1)) & 1u;
        }
    }
    return false;
}

// Waits, within ten seconds, until the started window runs its event loop.
bool RunsItsEventLoop(QProcess& process) {
    if (!process.waitForStarted()) return false;
    // At most 1000 pauses of 10 ms make up the ten seconds. The state is asked once more after the
    // loop, so a handler installed during the last pause still counts.
    for (int tries = 0; tries < 1000 && !CatchesSigterm(process.processId()); ++tries) {
        std::this_thread::sleep_for(10ms);
    }
    return CatchesSigterm(process.processId());
}

// Starts a pko window (offscreen) with `arguments` and waits until it runs its event loop.
void StartWindow(QProcess& process, const QStringList& arguments = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PKO_BINARY), arguments);
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on to
    // its next statement.
    ASSERT_TRUE(RunsItsEventLoop(process));
}

// The print system's library comes with the first print, not with the window.
TEST(Launcher, WindowStartsWithoutThePrintSystemLibrary) {
    QProcess process;
    StartWindow(process);
    // Read while the window is still running, since the /proc entry goes away with the process.
    // The maps list what is loaded at this moment, before anything has been printed.
    const std::string maps =
        test::ReadFileBytes("/proc/" + std::to_string(process.processId()) + "/maps");
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(30000));
    // This also proves that the maps were read: an empty text would satisfy the check for libcups
    // on its own.
    EXPECT_NE(maps.find("libQt6Widgets"), std::string::npos);
    EXPECT_EQ(maps.find("libcups"), std::string::npos);
}

TEST(TerminationSignal, ClosesTheWindowAndKeepsTheOrder) {
    OrderRecord stale = test::SampleOrder();
    stale.amountWordsLine1 = "stale words";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // Written anew for each signal, because closing the window in the round before has
        // replaced the file.
        ASSERT_FALSE(WriteOrderFile(kLastOrderFileName, stale));
        // The expected result is the record as loading yields it, not the stale one written above.
        // Where loading changes the record, the file can match it only if the window really saved
        // on the signal.
        const OrderRecord shown = LoadStartOrder(std::nullopt).record;

        QProcess process;
        StartWindow(process);

        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(30000));
        // What the process said tells a crash at exit (a sanitizer's report) from pko's own.
        const std::string said = process.readAllStandardError().toStdString();
        // A signal left to its default action would end the process at once and show up as
        // CrashExit; NormalExit with code 0 means that pko handled it and closed by itself.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "signal " << signal << "\n"
                                                              << said;
        EXPECT_EQ(process.exitCode(), 0) << said;
        EXPECT_EQ(test::ReadFileBytes(kLastOrderFileName), ImageOf(shown)) << "signal " << signal;
    }
}

// As a file manager starts it on a double click: the order opens from where it lies, and the
// files the program keeps land in the data directory, none in the directory it started in.
TEST(DesktopStart, OpensTheGivenOrderAndKeepsItsFilesInTheDataDirectory) {
    namespace fs = std::filesystem;
    // The folder pko starts in and the data folder are kept apart, so the place of each file shows
    // which of the two pko used for it.
    const fs::path start = fs::current_path() / "desktop-start";
    const fs::path data = fs::current_path() / "data";
    fs::create_directories(start / "orders");
    OrderRecord given = test::SampleOrder();
    given.docNumber = "42";
    ASSERT_FALSE(WriteOrderFile(start / "orders/given.zet", given));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_HOME", QString::fromStdString(data.string()));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(start.string()));
    // The order's path is relative to the child's working directory, not to this test's, so it
    // opens only if pko resolves it against the folder it was started in.
    process.start(QStringLiteral(PKO_BINARY), {"--desktop", "orders/given.zet"});
    ASSERT_TRUE(RunsItsEventLoop(process)) << process.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);

    // The number 42 tells the given order from the sample one, so a match shows that this very
    // order was opened and then kept under the data folder.
    EXPECT_EQ(test::ReadFileBytes(data / "pko" / kLastOrderFileName),
              ImageOf(LoadStartOrder(start / "orders/given.zet").record));
    // Just the "orders" folder made above may remain; a further entry would be a file pko left
    // where it was started.
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(start)) left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<fs::path>{start / "orders"});
}

// Returns after the process has ended, so the order saved on closing is already on disk. Tests
// with two windows need this: the order of the calls is then the order of the writes.
void CloseWindow(QProcess& process) {
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(CommandLine, AfterDoubleDashAnOrderFileMayStartWithADash) {
    OrderRecord order = test::SampleOrder();
    order.docNumber = "dash";
    ASSERT_FALSE(WriteOrderFile("-name.zet", order));
    QProcess window;
    // Without "--" a name that starts with a dash would be read as an option. The special document
    // number lets the kept file show that this order was opened.
    StartWindow(window, {"--", "-name.zet"});
    CloseWindow(window);
    EXPECT_EQ(test::ReadFileBytes(kLastOrderFileName), ImageOf(order));
}

// Two windows in one folder: each keeps its own order, and the last one closed writes it.
TEST(TwoWindows, TheOrderOfTheWindowClosedLastIsKept) {
    OrderRecord first = test::SampleOrder();
    first.docNumber = "first";
    OrderRecord second = test::SampleOrder();
    second.docNumber = "second";
    ASSERT_FALSE(WriteOrderFile("first.zet", first));
    ASSERT_FALSE(WriteOrderFile("second.zet", second));
    // Both windows are open before the first one closes. When firstClosesLast is true, `b` closes
    // first and writes "second", then `a` closes and overwrites it with "first"; the other round
    // goes the opposite way, so the result cannot hang on which window was started first.
    for (const bool firstClosesLast : {true, false}) {
        QProcess a;
        QProcess b;
        StartWindow(a, {"first.zet"});
        StartWindow(b, {"second.zet"});
        CloseWindow(firstClosesLast ? b : a);
        CloseWindow(firstClosesLast ? a : b);
        EXPECT_EQ(test::ReadFileBytes(kLastOrderFileName),
                  ImageOf(firstClosesLast ? first : second));
    }
}

// Runs pko with `arguments` under a file-size limit of `limit` bytes; its stderr goes to
// "limited.err". Returns the exit code, or minus the signal that ended it.
int RunPkoLimited(const std::vector<std::string>& arguments, rlim_t limit) {
    // The limit has to hold for pko and not for the test itself, so it is set in the child between
    // fork and execv. Limits, the default signal action and the redirected stderr all carry over
    // into the new program.
    const pid_t child = ::fork();
    if (child == 0) {
        // As a shell would start it: the default action of SIGXFSZ kills.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limited{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &limited);
        // A regular file takes the place of a pipe, so the parent need not read while pko runs.
        // The file comes under the same size limit, so messages have to fit into it.
        const int err = ::open("limited.err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, STDERR_FILENO);
        // execv needs the program's name first and a null pointer last. The pointers lead into
        // `arguments`, which stays alive until pko replaces this process.
        std::vector<char*> argv{const_cast<char*>(PKO_BINARY)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execv(PKO_BINARY, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The sign keeps the two kinds of end apart: a kill by SIGXFSZ gives a negative number and
    // cannot pass for the expected code 1. The value 127 means that execv itself failed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A file-size limit makes writes fail: pko reports it and keeps the old files, instead of
// being killed halfway through one.
TEST(FileSizeLimit, IsAWriteErrorThatKeepsTheOldFiles) {
    // The export below names no order, so it takes this one as the start order; without it the run
    // would not be about the limit alone.
    ASSERT_FALSE(WriteOrderFile(kLastOrderFileName, test::SampleOrder()));
    test::WriteFileBytes("out.pdf", "old pdf");
    EXPECT_EQ(RunPkoLimited({"--export-pdf", "out.pdf"}, 4096), 1);
    EXPECT_EQ(test::ReadFileBytes("out.pdf"), "old pdf");
    std::string message = test::ReadFileBytes("limited.err");
    EXPECT_NE(message.find("out.pdf"), std::string::npos) << message;
    EXPECT_NE(message.find("превысил допустимый размер"), std::string::npos) << message;

    std::string csv = "Предприятие,Адрес,Телефон,Р/Счет,Банк,Банк 2,Банк 3,ИНН,БИК,К/Счет\r\n";
    for (int n = 0; n < 200; ++n) csv += "Плательщик " + std::to_string(n) + "\r\n";
    test::WriteFileBytes("payers.csv", csv);
    // The first import runs without a limit and creates the table that the second one must leave
    // as it is.
    ASSERT_EQ(RunPko({"--payers-import", "payers.csv"}).exitCode, 0);
    const std::string table = test::ReadFileBytes("attr/yb_clt.dbf");
    // The limit lies 1000 bytes above the present size, so the old table would still fit. It is
    // the larger table of the second import that has to hit the limit.
    EXPECT_EQ(RunPkoLimited({"--payers-import", "payers.csv"}, table.size() + 1000), 1);
    EXPECT_EQ(test::ReadFileBytes("attr/yb_clt.dbf"), table);
    message = test::ReadFileBytes("limited.err");
    EXPECT_NE(message.find("превысил допустимый размер"), std::string::npos) << message;
}

// A real full disk: a small file system filled up. Needs the right to mount one.
TEST(FullDisk, ExportsFailWithTheReasonAndKeepTheOldFile) {
    std::filesystem::create_directory("full");
    // Mounting commonly needs privileges that a test run may not have; the test is then skipped
    // and not counted as failed.
    if (::mount("tmpfs", "full", "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    // Unmounted however the test ends.
    const std::unique_ptr<const char, void (*)(const char*)> mounted(
        "full", [](const char* point) { ::umount(point); });
    // The old files are written before the disk is filled; afterwards there would be no room for
    // them.
    test::WriteFileBytes("full/out.pdf", "old pdf");
    test::WriteFileBytes("full/out.png", "old png");
    {
        // Adds blocks of 1024 bytes until one no longer fits. flush belongs to the condition
        // because a write may stay in the stream's buffer and seem to succeed on a full disk. The
        // small size of the file system keeps the loop short.
        std::ofstream filler("full/filler", std::ios::binary);
        const std::string block(1024, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }
    // The order lies outside the full file system, so reading it works and the output is the part
    // that fails.
    ASSERT_FALSE(WriteOrderFile("order.zet", test::SampleOrder()));
    std::vector<Finished> runs;
    for (const char* option : {"--export-pdf", "--export-png"}) {
        // The last three letters of the option serve as the extension: "--export-pdf" gives
        // full/out.pdf, one of the old files written above.
        const QString out = QStringLiteral("full/out.") + QString(option).right(3);
        runs.push_back(RunPko({option, out, "order.zet"}));
    }
    const std::string pdf = test::ReadFileBytes("full/out.pdf");
    const std::string png = test::ReadFileBytes("full/out.png");
    for (const Finished& run : runs) {
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("диск переполнен")))
            << run.errors.toStdString();
    }
    EXPECT_EQ(pdf, "old pdf");
    EXPECT_EQ(png, "old png");
}

}  // namespace
}  // namespace pko

namespace pko {
namespace {

// A termination signal over a full disk: the window closes without asking, the reason is on
// stderr and the exit code says the order was not kept.
TEST(FullDisk, ASignalThatCannotKeepTheOrderSaysWhyAndExitsWithOne) {
    // A mount point of its own keeps this test independent of what the other full-disk test leaves
    // in its folder.
    std::filesystem::create_directory("full-close");
    if (::mount("tmpfs", "full-close", "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    const std::unique_ptr<const char, void (*)(const char*)> mounted(
        "full-close", [](const char* point) { ::umount(point); });
    {
        // The disk is filled before the window starts, so no room is left for the order when the
        // signal makes the window close.
        std::ofstream filler("full-close/filler", std::ios::binary);
        const std::string block(1024, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }
    QProcess window;
    // The window keeps its order in the folder it was started in, so starting it inside the small
    // file system sends the save on closing to the full disk.
    window.setWorkingDirectory(QStringLiteral("full-close"));
    StartWindow(window);
    ::kill(static_cast<pid_t>(window.processId()), SIGTERM);
    ASSERT_TRUE(window.waitForFinished(30000));
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(window.exitCode(), 1);
    const QString errors = QString::fromUtf8(window.readAllStandardError());
    // The end of the file name, the closing quote and the reason are looked for as one string,
    // which ties the reason to this file.
    EXPECT_TRUE(errors.contains(QStringLiteral("zet_p.dat»: диск переполнен")))
        << errors.toStdString();
}

}  // namespace
}  // namespace pko
