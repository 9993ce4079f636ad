#!/bin/sh
# Checks the Debian package that `make package` put in BUILD (default build-package):
# lintian, the menu entry and AppStream metadata, the file list, the manual pages, the
# bash completion, and the programs run from the package unpacked into a scratch folder.
# Nothing is installed on the machine; nothing leaves it.
set -eu
build=${1:-build-package}
src=$(cd "$(dirname "$0")/.." && pwd)

version=$(sed -n 's/^project(cuisun VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
deb=$build/cuisun_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "no package $deb"; exit 1; }

scratch=$(mktemp -d)
app=""
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM
fail() { echo "FAIL: $*"; exit 1; }
step() { echo "== $*"; }

step "package $deb"
echo "size: $(wc -c < "$deb") bytes; installed: $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6core6' || fail "no library dependencies (dpkg-shlibdeps)"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6sql6-sqlite' || fail "the SQLite driver is not a dependency"
for field in Section Maintainer Description; do
  [ -n "$(dpkg-deb -f "$deb" $field)" ] || fail "no $field field"
done

step "lintian"
lintian --fail-on error,warning --display-info --pedantic "$deb" || fail "lintian reports errors or warnings"

step "file list"
dpkg-deb -c "$deb" | awk '{ print $6 }' > "$scratch/list"
expected="usr/bin/cuisun usr/bin/cuisun-cli usr/libexec/cuisun/cuisun-demo-service
  usr/share/applications/cuisun.desktop usr/share/icons/hicolor/scalable/apps/cuisun.svg
  usr/share/man/man1/cuisun.1.gz usr/share/man/man1/cuisun-cli.1.gz
  usr/share/bash-completion/completions/cuisun-cli
  usr/share/doc/cuisun/copyright usr/share/doc/cuisun/changelog.gz"
for png in $(cd "$src/resources/icons" && find hicolor -name '*.png'); do
  expected="$expected usr/share/icons/$png"
done
for f in $expected; do
  grep -qx "\./$f" "$scratch/list" || fail "$f is not in the package"
done
grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' "$scratch/list" || fail "no AppStream metainfo file"

root=$scratch/root
dpkg-deb -x "$deb" "$root"

step "menu entry and metadata"
desktop-file-validate "$root/usr/share/applications/cuisun.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

step "manual pages"
for page in cuisun cuisun-cli; do
  file=$root/usr/share/man/man1/$page.1.gz
  gzip -dc "$file" | groff -k -ww -man -Tutf8 -z 2> "$scratch/groff" || fail "groff on $page.1"
  [ ! -s "$scratch/groff" ] || { cat "$scratch/groff"; fail "groff warns on $page.1"; }
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -E UTF-8 -l "$file" > "$scratch/man" 2> "$scratch/groff" \
    || fail "man -l $page.1"
  [ ! -s "$scratch/groff" ] || { cat "$scratch/groff"; fail "man -l warns on $page.1"; }
  grep -q "SYNOPSIS" "$scratch/man" || fail "man -l $page.1 renders no synopsis"
done

bin=$root/usr/bin
step "programs from the unpacked package"
# No display: --version must not need one.
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/cuisun-cli" --version) || fail "cuisun-cli --version"
[ "$got" = "cuisun-cli $version" ] || fail "cuisun-cli --version says \"$got\""
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/cuisun" --version) || fail "cuisun --version"
[ "$got" = "cuisun $version" ] || fail "cuisun --version says \"$got\""
echo "$got"

# Two-star without the pairs: the 90 other numbers.
printf '{"window": "2", "spans": "0"}\n' > "$scratch/two.json"
got=$("$bin/cuisun-cli" generate --json "$scratch/two.json") || fail "generate (two-star)"
echo "$got" | grep -q '"count": *90[,}]' || fail "generate (two-star) gave $got"
# Five-star without the 组120 numbers, through a new data file and its lookup tables
# (the SQLite driver plug-in the package depends on): 100000 - 10*9*8*7*6.
printf '{"window": "5", "shapes": "组120"}\n' > "$scratch/five.json"
"$bin/cuisun-cli" --data-dir "$scratch/data" generate --json "$scratch/five.json" > "$scratch/five.out" \
  || fail "generate (five-star)"
got=$(head -c 200 "$scratch/five.out")
echo "$got" | grep -q '"count": *69760[,}]' || fail "generate (five-star) gave $got"
echo "generate: two-star 90, five-star 69760"

step "bash completion"
completion=$root/usr/share/bash-completion/completions/cuisun-cli
complete_line() {
  # Prints the completions bash offers for the words given (the last may be empty).
  # compopt works only inside a completion bash runs itself: a no-op here.
  bash -c '. /usr/share/bash-completion/bash_completion; . "$1"; shift; compopt() { :; }
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _cuisun_cli cuisun-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' sh "$completion" "$@"
}
[ "$(complete_line cuisun-cli an)" = analyse ] || fail "completion of a command"
[ "$(complete_line cuisun-cli --data-dir /tmp search --objective b)" = balance ] || fail "completion of a search objective"
[ "$(complete_line cuisun-cli --data-dir /tmp analyse --view 大)" = 大小遗漏 ] || fail "completion of a view"
[ "$(complete_line cuisun-cli dadi c)" = "$(printf 'count\ncomplement')" ] || fail "completion of dadi"
for mode in 二星转三星 二星转四星 二星转五星 三星转四星 三星转五星 四星转五星; do
  # The program lists a mode's boxes when it is given one it does not have.
  boxes=$("$bin/cuisun-cli" splice --mode "$mode" --box '?=' 2>&1 | sed -n 's/.*(boxes: \(.*\))$/\1/p')
  offered=$(complete_line cuisun-cli splice --mode "$mode" --box "" | sed 's/=$//' | tr '\n' ' ' | sed 's/ $//')
  if [ -z "$boxes" ] || [ "$offered" != "$boxes" ]; then
    fail "completion offers \"$offered\" for $mode, the program has \"$boxes\""
  fi
done
echo "commands, views, dadi, splice boxes of every mode"

step "the desktop program starts the installed demo service"
home=$scratch/home
mkdir -p "$home/config" "$home/data" "$home/run"
chmod 700 "$home/run"
HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run \
  QT_QPA_PLATFORM=offscreen CUISUN_NO_WEBENGINE=1 QTWEBENGINE_DISABLE_SANDBOX=1 \
  "$bin/cuisun" --data-dir "$scratch/desktop-data" > "$scratch/cuisun.log" 2>&1 &
app=$!
# A process that has ended (a zombie included) counts as gone.
alive() { [ -r "/proc/$1/stat" ] && ! sed 's/^.*) //' "/proc/$1/stat" | grep -q '^Z'; }
service=""
tries=0
while [ -z "$service" ] && [ $tries -lt 60 ] && alive "$app"; do
  sleep 0.5
  tries=$((tries + 1))
  for stat in /proc/[0-9]*/stat; do
    # Fields after the command name: state, parent pid, ...
    parent=$(sed 's/^.*) //' "$stat" 2>/dev/null | cut -d' ' -f2) || continue
    [ "$parent" = "$app" ] || continue
    pid=${stat#/proc/}
    pid=${pid%/stat}
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$root/usr/libexec/cuisun/cuisun-demo-service" ] && service=$pid
  done
done
[ -n "$service" ] || { cat "$scratch/cuisun.log"; fail "cuisun started no demo service from $root/usr/libexec/cuisun"; }
echo "cuisun (pid $app) runs usr/libexec/cuisun/cuisun-demo-service of the package (pid $service)"
kill "$app"
wait "$app" || true
app=""
tries=0
while alive "$service" && [ $tries -lt 20 ]; do sleep 0.25; tries=$((tries + 1)); done
! alive "$service" || fail "the demo service outlived the program"

echo "package checks passed"
