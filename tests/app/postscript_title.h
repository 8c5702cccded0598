#pragma once

#include <QByteArray>
#include <optional>

namespace pko::test {

// The document title a PostScript file's %%Title comment carries, with the string's escapes
// (\ooo octal, \n, \\, \( ...) decoded to the raw bytes. Empty optional when there is no such
// comment in the header.
std::optional<QByteArray> PostScriptTitle(const QByteArray& postscript);

}  // namespace pko::test
