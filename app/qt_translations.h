#pragma once

class QCoreApplication;
class QTranslator;

namespace pko {

// Installs Qt's own translations (the texts of the file, print, preview and message dialogs)
// for the default locale, the user's unless a test sets another, from Qt's translations
// folder. Returns the installed translator, owned by `app` (deleting it uninstalls it), or
// nullptr when there is none for that language, as for English.
QTranslator* InstallQtTranslations(QCoreApplication& app);

}  // namespace pko
