/*
 * Checks that a font answer kept on disk is read back only while everything it came from is
 * unchanged. KeepFaces stores the answer along with the state of its source paths and the
 * environment, and ReadKeptFaces returns it or nothing. The tests change one source or variable at
 * a time, damage the stored text, and use places where no file can be made. Paths are relative to
 * the current folder, so the order of changing folders and creating sources matters.
 */
#include "form/kept_faces.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace pko {
namespace {

namespace fs = std::filesystem;

// An environment of its own for each case, so the real one never decides.
struct Environment {
    std::map<std::string, std::string> values = {{"HOME", "/home/kassa"}, {"LANG", "ru_RU.UTF-8"}};

    // The function refers to this object, which must outlive it, and sees later changes to values.
    // An unset name gives null, as std::getenv does; a returned pointer lasts only until that
    // entry is changed or erased.
    std::function<const char*(const char*)> Get() const {
        return [this](const char* name) -> const char* {
            const auto found = values.find(name);
            return found == values.end() ? nullptr : found->second.c_str();
        };
    }
};

FacesAnswer SampleAnswer() {
    FacesAnswer answer;
    answer.family = "Liberation Mono";
    // Names and rules holding what a line of the kept file must escape.
    answer.faces = {{"fonts/Liberation\tMono-Regular.ttf", 0}, {"fonts/b\\old\n.ttf", 2}};
    answer.exportRendering = "<match target=\"pattern\">\n\t<edit name=\"hinting\"/>\n</match>\n";
    // A backslash followed by the letter n, which must come back as those two characters and not
    // as a line break.
    answer.loadingRendering = "rules\\n not an escape";
    answer.otherFiles = true;
    return answer;
}

// A folder and a file of it that an answer came from.
struct Sources {
    // Must stay declared before file, whose initializer uses it.
    fs::path folder = "conf.d";
    fs::path file = folder / "10-hinting.conf";

    Sources() {
        fs::create_directories(folder);
        std::ofstream(file) << "<fontconfig/>";
    }
    // The last path does not exist. Listing it lets an answer become stale when the file appears
    // later.
    std::vector<fs::path> List() const { return {folder, file, "missing.conf"}; }
};

TEST(KeptFacesTest, AnAnswerIsReadBackWhileNothingItCameFromChanged) {
    const Sources sources;
    const Environment environment;
    const fs::path kept = "cache/pko/blank-faces";
    KeepFaces(kept, SampleAnswer(), sources.List(), environment.Get());
    EXPECT_EQ(ReadKeptFaces(kept, environment.Get()), SampleAnswer());

    // A second answer at the same path must replace the first wholly: one face fewer, and a
    // rendering that is absent rather than empty.
    FacesAnswer plain = SampleAnswer();
    plain.faces.pop_back();
    plain.loadingRendering.reset();
    plain.otherFiles = false;
    KeepFaces(kept, plain, sources.List(), environment.Get());
    EXPECT_EQ(ReadKeptFaces(kept, environment.Get()), plain);
}

TEST(KeptFacesTest, AnyChangeToWhatTheAnswerCameFromSetsItAside) {
    struct Change {
        const char* what;
        std::function<void(const Sources&, Environment&)> make;
    };
    const Change changes[] = {
        {"a file rewritten",
         [](const Sources& sources, Environment&) {
             // The new text is 38 bytes instead of 13, so the size differs even if both writes
             // fall within one tick of the file clock.
             std::ofstream(sources.file) << "<fontconfig><!-- more --></fontconfig>";
         }},
        {"a file's time stamp",
         [](const Sources& sources, Environment&) {
             // Size and contents stay the same, and the time moves backwards, so a test for newer
             // files alone would miss it.
             fs::last_write_time(sources.file,
                                 fs::last_write_time(sources.file) - std::chrono::hours(1));
         }},
        {"a file added to a folder",
         [](const Sources& sources, Environment&) {
             // The new file is not in the source list; the listed folder is what has to reveal it.
             std::ofstream(sources.folder / "99-mine.conf") << "<fontconfig/>";
         }},
        {"a missing file made",
         [](const Sources&, Environment&) { std::ofstream("missing.conf") << "<fontconfig/>"; }},
        {"a file removed", [](const Sources& sources, Environment&) { fs::remove(sources.file); }},
        {"the language",
         [](const Sources&, Environment& environment) {
             environment.values["LANG"] = "en_US.UTF-8";
         }},
        {"a configuration named",
         [](const Sources&, Environment& environment) {
             // The variable was unset when the answer was kept, so gaining a value has to count as
             // a change too.
             environment.values["FONTCONFIG_FILE"] = "/etc/my-fonts.conf";
         }},
        {"the home folder",
         [](const Sources&, Environment& environment) { environment.values.erase("HOME"); }},
    };
    for (const Change& change : changes) {
        // Each change starts from an empty folder, or files left by the one before would alter the
        // sources.
        fs::remove_all("case");
        fs::create_directory("case");
        // Has to come before Sources is made, since its constructor creates files relative to the
        // current folder.
        fs::current_path("case");
        const Sources sources;
        Environment environment;
        const fs::path kept = "blank-faces";
        KeepFaces(kept, SampleAnswer(), sources.List(), environment.Get());
        // Shows that the answer was readable before the change; otherwise the check after it could
        // pass for another reason.
        ASSERT_TRUE(ReadKeptFaces(kept, environment.Get())) << change.what;
        change.make(sources, environment);
        EXPECT_FALSE(ReadKeptFaces(kept, environment.Get())) << change.what;
        fs::current_path("..");
    }
}

TEST(KeptFacesTest, ADamagedOrStrangeFileIsNoAnswer) {
    const Sources sources;
    const Environment environment;
    const fs::path kept = "blank-faces";
    KeepFaces(kept, SampleAnswer(), sources.List(), environment.Get());
    std::string whole;
    // With a zero byte as the delimiter, getline takes the whole text, line breaks included.
    std::getline(std::ifstream(kept), whole, '\0');
    const auto without = [&whole](const std::string& part) {
        std::string text = whole;
        // If the part is not found, erase throws std::out_of_range, so a changed file format
        // cannot leave the text undamaged unnoticed.
        text.erase(text.find(part), part.size());
        return text;
    };
    // Each text breaks one rule of the format. Dropping the last 4 characters removes just "end"
    // and its line break, so a file that stops between lines is still recognised as cut.
    const std::string cases[] = {
        "",
        "not ours\n",
        whole.substr(0, whole.size() - 4),    // cut before "end"
        whole.substr(0, whole.size() / 2),    // cut in the middle
        without("family Liberation Mono\n"),  // no family
        whole.substr(0, whole.find("face ")) + "face x\tfile\n" +
            whole.substr(whole.find("export ")),  // an index that is no number
        whole.substr(0, whole.find("export ")) + "export bad\\escape\n" +
            whole.substr(whole.find("loading ")),
        whole.substr(0, whole.find("end\n")) + "colour red\nend\n",  // an unknown line
    };
    // Sources and environment stay as they were, so only the text can make the reader refuse.
    for (const std::string& text : cases) {
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << text;
        EXPECT_FALSE(ReadKeptFaces(kept, environment.Get())) << text;
    }
    fs::remove(kept);
    EXPECT_FALSE(ReadKeptFaces(kept, environment.Get()));
}

TEST(KeptFacesTest, KeepingWhereNoFileCanBeIsQuiet) {
    // A regular file stands where a folder is needed, so the folders below it cannot be created.
    std::ofstream("file") << "a file, not a folder";
    const Environment environment;
    KeepFaces("file/pko/blank-faces", SampleAnswer(), {}, environment.Get());
    // An empty path is what KeptFacesFile gives when no home folder is known, so keeping and
    // reading must both accept it. An exception from either would fail the test.
    KeepFaces({}, SampleAnswer(), {}, environment.Get());
    EXPECT_FALSE(ReadKeptFaces("file/pko/blank-faces", environment.Get()));
    EXPECT_FALSE(ReadKeptFaces({}, environment.Get()));
}

TEST(KeptFacesTest, TheFileLivesInTheUsersCacheFolder) {
    Environment environment;
    environment.values["XDG_CACHE_HOME"] = "/var/cache/kassa";
    EXPECT_EQ(KeptFacesFile(environment.Get()), "/var/cache/kassa/pko/blank-faces");
    // The XDG rules ignore a relative folder.
    environment.values["XDG_CACHE_HOME"] = "cache";
    EXPECT_EQ(KeptFacesFile(environment.Get()), "/home/kassa/.cache/pko/blank-faces");
    environment.values.erase("XDG_CACHE_HOME");
    EXPECT_EQ(KeptFacesFile(environment.Get()), "/home/kassa/.cache/pko/blank-faces");
    // With neither variable set there is no place for the file, and the result is an empty path
    // rather than a relative one.
    environment.values.erase("HOME");
    EXPECT_EQ(KeptFacesFile(environment.Get()), fs::path());
}

}  // namespace
}  // namespace pko
