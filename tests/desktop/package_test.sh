#!/bin/sh
# Builds the Debian package from the build tree given as $1, unpacks it into a scratch root
# (the current directory is a fresh temporary one) and checks it as a user's machine would
# use it: the program runs from there, and the desktop's files pass the desktop's tools.
set -eu
build=$1
here=$(pwd)
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$here/package" >cpack.log 2>&1; then
    cat cpack.log >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
set -- "$here"/package/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "FAIL: expected one .deb, got: $*" >&2; exit 1; }
deb=$1
dpkg-deb -x "$deb" root

# Depends: what the binaries link, found by dpkg-shlibdeps, and what is loaded at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libcups2 \
    qt6-qpa-plugins fonts-liberation2; do
    case ", $depends," in
        *", $needed "* | *", $needed,"*) ;;
        *) fail "Depends lacks $needed: $depends" ;;
    esac
done
# The blank's face from either version of its fonts.
case ", $depends," in
    *"fonts-liberation2 | fonts-liberation,"*) ;;
    *) fail "Depends lacks fonts-liberation2 | fonts-liberation: $depends" ;;
esac

# The program from the scratch root, with no display; any private library of ours that
# the package ships is found beside it, the system's Qt is used.
pko=$here/root/usr/bin/pko
libraries=$(find "$here/root" -name '*.so*' -exec dirname {} \; | sort -u | tr '\n' ':')
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        LD_LIBRARY_PATH="$libraries${LD_LIBRARY_PATH:-}" "$pko" "$@"
}

version=$(dpkg-deb -f "$deb" Version)
[ "$(run --version)" = "pko $version" ] || fail "pko --version does not say pko $version"

if run --export-pdf order.pdf 2>pdf.err; then
    pdfinfo order.pdf | grep -q '^Pages: *1$' || fail "the exported PDF is not one page"
    pdftotext order.pdf - | grep -q 'КВИТАНЦИЯ' || fail "the exported PDF lacks the receipt's caption"
else
    fail "pko --export-pdf: $(cat pdf.err)"
fi

header='Предприятие,Адрес,Телефон,Р/Счет,Банк,Банк 2,Банк 3,ИНН,БИК,К/Счет'
payers="$header
\"ООО \"\"Ромашка\"\"\",г. Москва,,,,,,7707083893,,"
printf '%s\n' "$payers" >payers-in.csv
if run --payers-import payers-in.csv 2>import.err && run --payers-export payers-out.csv 2>export.err; then
    [ "$(tr -d '\r' <payers-out.csv)" = "$payers" ] ||
        fail "the payers exported differ from those imported: $(cat payers-out.csv)"
else
    fail "the payer commands: $(cat import.err export.err 2>/dev/null)"
fi

# The desktop entry opens a file given to it in the data directory, by our icon and type.
share=$here/root/usr/share
set -- "$share"/applications/*.desktop
entry=$1
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
grep -qx 'Exec=pko --desktop %f' "$entry" || fail "the entry's Exec is not 'pko --desktop %f'"
grep -qx 'MimeType=application/x-pko-order;' "$entry" || fail "the entry names no order type"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 22 24 32 48 64 128 256; do
    file "$share/icons/hicolor/${size}x$size/apps/$icon.png" 2>/dev/null |
        grep -q "PNG image data, $size x $size," || fail "no ${size}x$size PNG icon $icon"
done
[ -s "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"

cp -r "$share/mime" mime
update-mime-database "$here/mime" 2>/dev/null
grep -qx '50:application/x-pko-order:\*\.zet' mime/globs2 ||
    fail "the order type does not claim *.zet"

appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml >appstream.log 2>&1 ||
    fail "appstreamcli refuses the metainfo: $(cat appstream.log)"
grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" \
    "$share"/metainfo/*.metainfo.xml || fail "the metainfo does not launch $(basename "$entry")"

man --warnings -l "$share/man/man1/pko.1.gz" >man.txt 2>man.err || fail "man cannot show pko.1"
[ ! -s man.err ] || fail "pko.1 has mistakes: $(cat man.err)"
grep -q -- '--desktop' man.txt || fail "pko.1 does not document --desktop"

[ "$failures" -eq 0 ] || exit 1
echo "the package $(basename "$deb") installs and runs"
