#!/bin/sh
# Builds the Debian package from the build tree given as $1 and checks it as Debian and a
# user's machine would: lintian finds nothing, a second build is byte for byte the same, and
# unpacked into a scratch root (the current directory is a fresh temporary one) the program
# runs from there, under a Wayland compositor too, using exactly what its Depends and
# Recommends bring. $2 is the library preloaded into pko to list what it maps and opens.
set -eu
build=$1
trace_library=$2
here=$(pwd)
failures=0
started=""
# Whatever the test started ends with it.
trap 'for pid in $started; do kill -TERM "$pid" 2>/dev/null || true; done' EXIT
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for copy in package package-again; do
    if ! cpack --config "$build/CPackConfig.cmake" -B "$here/$copy" >cpack.log 2>&1; then
        cat cpack.log >&2
        echo "FAIL: cpack could not build the package" >&2
        exit 1
    fi
done
set -- "$here"/package/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "FAIL: expected one .deb, got: $*" >&2; exit 1; }
deb=$1
cmp -s "$deb" "$here/package-again/$(basename "$deb")" ||
    fail "two builds of the package from one tree differ"

# Debian's own check, its pedantic tags included; errors and warnings fail.
lintian -EvIL +pedantic --no-cfg "$deb" >lintian.log 2>&1 || true
if grep -q '^[EW]: ' lintian.log; then
    fail "lintian: $(grep '^[EW]: ' lintian.log)"
fi
dpkg-deb -x "$deb" root
[ -z "$(dpkg-deb -I "$deb" | grep -E 'postinst|postrm|preinst|prerm' || true)" ] ||
    fail "the package has maintainer scripts"

# Depends: what the binaries link, found by dpkg-shlibdeps, and what is loaded at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libcups2 \
    fonts-liberation2; do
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

# The program from the scratch root; any private library of ours that the package ships is
# found beside it, the system's Qt is used. Every run lists what it maps and opens.
pko=$here/root/usr/bin/pko
mkdir trace
# A build under the sanitizers wants their runtime loaded before anything else.
sanitizer=$(ldd "$pko" | awk '$1 ~ /^libasan/ { print $3 }')
preload="${sanitizer:+$sanitizer }$trace_library"
# As cron or ssh run it: no display, no runtime folder.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR PKO_TRACE_DIR="$here/trace" \
        LD_PRELOAD="$preload" "$pko" "$@"
}

version=$(dpkg-deb -f "$deb" Version)
[ "$(run --version)" = "pko $version" ] || fail "pko --version does not say pko $version"
run --help >/dev/null || fail "pko --help fails"

if run --export-pdf order.pdf 2>pdf.err; then
    pdfinfo order.pdf | grep -q '^Pages: *1$' || fail "the exported PDF is not one page"
    pdftotext order.pdf - | grep -q 'КВИТАНЦИЯ' || fail "the exported PDF lacks the receipt's caption"
else
    fail "pko --export-pdf: $(cat pdf.err)"
fi
run --export-png order.png 2>png.err || fail "pko --export-png: $(cat png.err)"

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
mkdir po
run --journal journal.csv 2>journal.err || fail "pko --journal: $(cat journal.err)"
for err in pdf png import export journal; do
    [ ! -s $err.err ] || fail "a command that worked wrote on stderr: $(cat $err.err)"
done
batch_traces=$(ls trace/maps.* | tr '\n' ' ')
export_fonts=$(cat trace/opened.* | sort -u)

# The manual pages, each as man shows it in the locales it is read in; Russian is built here
# when the system lacks it.
share=$here/root/usr/share
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8'; then
    mkdir locales
    localedef -i ru_RU -f UTF-8 "$here/locales/ru_RU.UTF-8" 2>/dev/null ||
        fail "cannot build the ru_RU.UTF-8 locale"
    export LOCPATH="$here/locales"
fi
for locale in C C.UTF-8 ru_RU.UTF-8; do
    for page in man1/pko.1.gz ru/man1/pko.1.gz; do
        LC_ALL=$locale MANWIDTH=80 man --warnings -l "$share/man/$page" >man.txt 2>man.err ||
            fail "man cannot show $page in $locale"
        [ ! -s man.err ] || fail "$page in $locale: $(cat man.err)"
        grep -q -- '--journal' man.txt || fail "$page in $locale does not show --journal"
    done
    # man finds the page of the reader's language by itself.
    LC_ALL=$locale MANPATH="$share/man" MANWIDTH=80 man --warnings pko >man.txt 2>man.err ||
        fail "man pko fails in $locale"
    case $locale in
        ru_*) heading='ОБЗОР' ;;
        *) heading='SYNOPSIS' ;;
    esac
    grep -q "^$heading" man.txt || fail "man pko in $locale is not the page of that language"
done
if zcat "$share/man/man1/pko.1.gz" | LC_ALL=C grep -q '[^[:print:][:space:]]'; then
    fail "the English page is not plain ASCII"
fi
unset LOCPATH

# Under the sanitizers, the Wayland and D-Bus client libraries leave their objects to the
# end of the process; the window's own leaks are looked for by its tests on Qt's offscreen
# platform.
if [ -n "$sanitizer" ]; then
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi

# The window under Wayland: weston's headless compositor, the window in Russian. It must
# show the blank (its cream field boxes) and keep the order when it is closed.
mkdir -m 700 wayland-runtime
export XDG_RUNTIME_DIR="$here/wayland-runtime"
weston --backend=headless-backend.so --use-pixman --debug --width=1400 --height=950 \
    --socket=pko-test --idle-time=0 --no-config --log="$here/weston.log" &
weston=$!
started="$started $weston"
for _ in $(seq 100); do [ -S wayland-runtime/pko-test ] && break; sleep 0.1; done
env -u DISPLAY -u LC_ALL -u LC_MESSAGES WAYLAND_DISPLAY=pko-test QT_QPA_PLATFORM=wayland LANG=ru_RU.UTF-8 \
    WAYLAND_DEBUG=client PKO_TRACE_DIR="$here/trace" LD_PRELOAD="$preload" "$pko" >window.log 2>&1 &
window=$!
shown=0
for _ in $(seq 60); do
    sleep 0.5
    rm -f wayland-screenshot-*.png
    WAYLAND_DISPLAY=pko-test weston-screenshooter >/dev/null 2>&1 || continue
    boxes=$(convert wayland-screenshot-*.png -fill black +opaque '#F0F0DC' -fill white \
        -opaque '#F0F0DC' -format '%[fx:int(mean*w*h)]' info: 2>/dev/null || echo 0)
    if [ "$boxes" -gt 100000 ]; then
        shown=1
        break
    fi
done
[ "$shown" -eq 1 ] || fail "the window does not show the blank under Wayland: $(grep -v '^\[' window.log)"
cp "/proc/$window/maps" trace/window-maps 2>/dev/null || fail "the window under Wayland ended early"
window_opened=$(cat "trace/opened.$window" 2>/dev/null | sort -u)
kill -TERM "$window" 2>/dev/null || true
if wait "$window"; then
    [ -s zet_p.dat ] || fail "the window closed under Wayland without keeping the order"
else
    fail "the window under Wayland did not end cleanly: $(grep -v '^\[' window.log)"
fi
kill -TERM "$weston" 2>/dev/null || true
wait "$weston" 2>/dev/null || true

# Typing under Wayland: weston in a window of an X server, whose keys and clicks reach the
# window as Wayland input. A click into «Принято от» (a fixed place of the blank, found from
# the blank's cream boxes), a few keys and Ctrl+Q must leave the typed text in the order.
Xvfb -displayfd 1 -screen 0 1600x1000x24 -nolisten tcp >display.txt 2>xvfb.log &
started="$started $!"
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
export DISPLAY=":$(cat display.txt)"
# The kiosk shell shows the window alone, full screen, as a first start opens it.
weston --backend=x11-backend.so --shell=kiosk-shell.so --width=1400 --height=950 \
    --socket=pko-typing --idle-time=0 --no-config --log="$here/weston-x11.log" &
started="$started $!"
for _ in $(seq 100); do [ -S wayland-runtime/pko-typing ] && break; sleep 0.1; done
rm -f zet_p.dat
mkdir typing-config
env -u LC_ALL -u LC_MESSAGES XDG_CONFIG_HOME="$here/typing-config" WAYLAND_DISPLAY=pko-typing QT_QPA_PLATFORM=wayland \
    LANG=ru_RU.UTF-8 "$pko" >typing.log 2>&1 &
window=$!
started="$started $window"
blank=""
for _ in $(seq 60); do
    sleep 0.5
    import -window root typing.png 2>/dev/null || continue
    blank=$(convert typing.png -fill black +opaque '#F0F0DC' -format '%@' info: 2>/dev/null)
    boxes=$(convert typing.png -fill black +opaque '#F0F0DC' -fill white -opaque '#F0F0DC' \
        -format '%[fx:int(mean*w*h)]' info: 2>/dev/null || echo 0)
    [ "$boxes" -gt 100000 ] && break
    blank=""
done
if [ -n "$blank" ]; then
    left=${blank#*+}
    top=${left#*+}
    left=${left%+*}
    # The first picture may come before the window takes input.
    sleep 1
    xdotool mousemove $((left + 403)) $((top + 374)) click 1
    sleep 1
    xdotool type --delay 50 'Ivanov 123'
    sleep 0.5
    xdotool key ctrl+q
    if wait "$window"; then
        grep -q 'Ivanov 123' zet_p.dat 2>/dev/null ||
            fail "the text typed under Wayland did not reach the order"
    else
        fail "the window under Wayland did not close on Ctrl+Q: $(cat typing.log)"
    fi
else
    fail "the window does not show the blank under weston on X: $(cat typing.log)"
fi
unset DISPLAY

# Depends and Recommends against what the runs used: the package of every file mapped
# (the program's own excepted) and of every font opened.
names() {
    printf '%s\n' "$1" | tr ',|' '\n\n' | sed 's/(.*//; s/:.*//; s/[[:space:]]//g' | grep -v '^$' || true
}
# The packages owning the given files; /usr/lib and /lib are one folder.
owners() {
    for path in "$@"; do
        echo "$path"
        case $path in /usr/lib*) echo "${path#/usr}" ;; esac
    done | xargs -r dpkg-query -S 2>/dev/null | grep ': /' | sed 's/: .*//' | tr ',' '\n' |
        sed 's/:.*//; s/[[:space:]]//g' | sort -u
}
mapped_files() {
    awk -v own="$here/" '$6 ~ /^\// && index($6, own) != 1 { print $6 }' "$@" | sort -u
}
providers=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n' | awk '$1 == "ii"')
# The given packages and every installed package they bring, as a list of names.
brought() {
    todo=$*
    seen=" "
    while [ -n "$todo" ]; do
        next=""
        for package in $todo; do
            case "$seen" in *" $package "*) continue ;; esac
            seen="$seen$package "
            if fields=$(dpkg-query -W -f='${Depends}, ${Pre-Depends}' "$package" 2>/dev/null); then
                next="$next $(names "$fields" | tr '\n' ' ')"
            else
                next="$next $(printf '%s\n' "$providers" |
                    awk -v v="$package" '{ for (i = 3; i <= NF; i++) { p = $i; sub(/[(,].*/, "", p); if (p == v) print $2 } }' |
                    tr '\n' ' ')"
            fi
        done
        todo=$next
    done
    echo "$seen"
}
depends=$(names "$(dpkg-deb -f "$deb" Depends)")
recommends=$(names "$(dpkg-deb -f "$deb" Recommends)")
# shellcheck disable=SC2046
allowed=$(brought $depends $recommends $(dpkg-query -W -f='${Essential} ${Package}\n' |
    awk '$1 == "yes" { print $2 }'))

# shellcheck disable=SC2086
batch_used=$(owners $(mapped_files $batch_traces) $export_fonts)
# shellcheck disable=SC2086
window_used=$(owners $(mapped_files trace/window-maps) $window_opened)
for package in $batch_used $window_used; do
    case "$allowed" in *" $package "*) continue ;; esac
    # Qt's add-on modules and plugins a desktop has are its own choice, and so are the fonts
    # of the window's menus; the batch commands load neither.
    case " $window_used " in *" $package "*)
        case " $batch_used " in *" $package "*) ;; *)
            case $package in qt6-* | libqt6* | fonts-*) continue ;; esac ;;
        esac ;;
    esac
    fail "pko uses $package, which neither Depends nor Recommends bring"
done
# shellcheck disable=SC2086
blank_fonts=$(owners $export_fonts)
window_library=$(find root -name libpko_window.so)
# Each entry of Depends (one package or its alternatives, "a | b") must be used by a run.
used=" $(echo $batch_used $window_used) "
dpkg-deb -f "$deb" Depends | tr ',' '\n' >depends-entries
while read -r entry; do
    alternatives=$(names "$entry")
    found=""
    for package in $alternatives; do
        case "$used" in *" $package "*) found=$package ;; esac
        # The print system's library is opened by name when an order is printed.
        [ "$package" = libcups2 ] && grep -q 'libcups\.so\.2' "$window_library" && found=$package
    done
    [ -n "$found" ] || fail "Depends names $entry, which no run of pko uses"
    # An entry of fonts must be the blank's.
    case "$alternatives" in fonts-*)
        case " $(echo $blank_fonts) " in *" $found "*) ;; *)
            fail "Depends names $entry, whose fonts the blank does not use" ;;
        esac ;;
    esac
done <depends-entries
for package in $recommends; do
    # The office server's client library is opened by name when a connection is made.
    [ "$package" = libpq5 ] && grep -q 'libpq\.so\.5' "$pko" && continue
    case " $(echo $window_used) " in *" $package "*) ;; *)
        fail "Recommends names $package, which the window under Wayland in Russian does not use" ;;
    esac
done
for package in $blank_fonts; do
    case " $(echo $depends) " in *" $package "*) ;; *)
        fail "the blank is drawn with fonts of $package, which Depends does not name" ;;
    esac
    case " $(echo $window_used) " in *" $package "*) ;; *)
        fail "the window does not draw the blank with the fonts of $package" ;;
    esac
done

# The desktop entry opens a file given to it in the data directory, by our icon and type.
set -- "$share"/applications/*.desktop
entry=$1
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
grep -qx 'Exec=pko --desktop %f' "$entry" || fail "the entry's Exec is not 'pko --desktop %f'"
grep -qx 'MimeType=application/x-pko-order;' "$entry" || fail "the entry names no order type"
grep -q "set_app_id(\"$(basename "$entry" .desktop)\")" window.log ||
    fail "the window does not give the compositor the entry's name $(basename "$entry" .desktop)"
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
grep -q "<release version=\"$version\"" "$share"/metainfo/*.metainfo.xml ||
    fail "the metainfo does not list the release $version"

[ "$failures" -eq 0 ] || exit 1
echo "the package $(basename "$deb") installs and runs"
