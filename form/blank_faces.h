#pragma once

#include <QString>
#include <QStringList>

namespace pko {

// The font files the blank is drawn with: the regular and bold faces of the first of the
// blank's families ("Courier New Cyr", "Courier New", "Liberation Mono", "DejaVu Sans Mono")
// that the font system holds, found once through fontconfig and, where the system holds other
// files of that family in their slant, registered with Qt as the faces of that family (each
// face that Qt would otherwise draw from another file). Qt otherwise picks among same-named
// files on its own (the regular face of one version and the bold of another), and each device
// could end up with other files; so they are the ones the window, the exports, the printer and
// the preview all draw with.
struct BlankFaces {
    QString family;     // empty when none of the blank's families is installed
    QStringList files;  // regular first
};

// Finds the faces, and registers them where needed, on the first call; later calls give the
// same answer. Call from the GUI thread once the Qt application is made.
const BlankFaces& LoadBlankFaces();

// While one lives, Qt loads the blank's faces through a font configuration holding those faces
// alone, rendered as the system's configuration renders them, instead of asking the whole
// system's configuration again for each size it loads. Where that rendering depends on the
// size or differs between the faces, or the faces are missing, it changes nothing. Hold one
// only while loading the blank's faces (no other font), from the GUI thread.
class LoadingBlankFaces {
  public:
    LoadingBlankFaces();
    ~LoadingBlankFaces();
    LoadingBlankFaces(const LoadingBlankFaces&) = delete;
    LoadingBlankFaces& operator=(const LoadingBlankFaces&) = delete;

  private:
    bool active_ = false;
};

// For a PDF written without a window: the font system is set up with the blank's faces
// alone, found as LoadBlankFaces finds them and rendered as the system renders them, so Qt
// lists and loads two files instead of every installed font. Call before the Qt application
// is made. Returns false, and changes nothing, when the faces are missing.
bool UseOnlyTheBlanksFaces();

// What to tell the user when LoadBlankFaces found no family: which package to install.
QString MissingBlankFacesMessage();

}  // namespace pko
