#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pko {

// What the system's font configuration answers about the blank's faces (see blank_faces.h),
// kept between runs: reading the system's configuration costs a PDF export about as much as
// drawing it. The answer is kept with the state of everything it came from (the configuration's
// files and folders, the font folders, the faces' files, the environment fontconfig reads and
// the program's name), and a kept answer is taken only while all of that is unchanged.
struct FacesAnswer {
    struct Face {
        std::string file;
        int index = 0;  // of the face inside the file

        friend bool operator==(const Face&, const Face&) = default;
    };
    std::string family;
    std::vector<Face> faces;      // regular first; at least one
    std::string exportRendering;  // fontconfig rules of the regular face's rendering
    // Fontconfig rules of how Qt's loads render both faces at every size, when the system
    // renders them alike at every size it was asked at, whole sizes first.
    std::optional<std::string> loadingRendering;
    bool otherFiles = false;  // the system holds other files of the family in their slant

    friend bool operator==(const FacesAnswer&, const FacesAnswer&) = default;
};

// Where the answer is kept: "pko/blank-faces" in XDG_CACHE_HOME, else in HOME's ".cache";
// empty when neither is set.
std::filesystem::path KeptFacesFile(const std::function<const char*(const char*)>& environment);

// The kept answer in `file`, or none when it is missing, unreadable, damaged, or kept under
// another state of its sources or another environment.
std::optional<FacesAnswer> ReadKeptFaces(
    const std::filesystem::path& file, const std::function<const char*(const char*)>& environment);

// Keeps `answer` in `file` (its folder made where missing) with the present state of
// `sources` and of the environment. Failing to is no fault: the next run asks again.
void KeepFaces(const std::filesystem::path& file, const FacesAnswer& answer,
               const std::vector<std::filesystem::path>& sources,
               const std::function<const char*(const char*)>& environment);

}  // namespace pko
