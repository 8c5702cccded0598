/*
 * Extracts the title from a PostScript header by scanning its lines for the tag. A value in
 * parentheses loses them and goes through the decoder, which turns escapes into bytes; other
 * values come back trimmed but undecoded. The first title line wins, and the scan gives up at the
 * end-of-comments line or after 64 KiB.
 */
#include "postscript_title.h"

#include <QList>

namespace pko::test {
namespace {

QByteArray DecodePostScriptString(const QByteArray& text) {
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash as the very last byte has nothing to escape, so it is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        const char next = text[++i];
        if (next >= '0' && next <= '7') {
            int value = 0;
            int digits = 0;
            // At most three octal digits belong to one escape: \0501 gives "(" (octal 050) and
            // then a plain "1".
            for (; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits) {
                value = value * 8 + (text[i++] - '0');
            }
            // The digit loop stops one past the last digit; without this step the outer ++i would
            // skip a character.
            --i;
            bytes += static_cast<char>(value & 0xFF);
            continue;
        }
        switch (next) {
            case 'n':
                bytes += '\n';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 't':
                bytes += '\t';
                break;
            case 'b':
                bytes += '\b';
                break;
            case 'f':
                bytes += '\f';
                break;
            default:
                bytes += next;
                break;  // \\, \(, \)
        }
    }
    return bytes;
}

}  // namespace

std::optional<QByteArray> PostScriptTitle(const QByteArray& postscript) {
    static const QByteArray kTag = "%%Title:";
    for (const QByteArray& line : postscript.left(64 * 1024).split('\n')) {
        if (line.startsWith("%%EndComments")) {
            break;
        }
        if (!line.startsWith(kTag)) {
            continue;
        }
        // Trimming also drops the "\r" of a CRLF file, which would otherwise hide the closing
        // parenthesis.
        const QByteArray value = line.mid(kTag.size()).trimmed();
        if (value.startsWith('(') && value.endsWith(')')) {
            return DecodePostScriptString(value.mid(1, value.size() - 2));
        }
        return value;
    }
    return std::nullopt;
}

}  // namespace pko::test
