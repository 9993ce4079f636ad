#!/bin/sh
# Puts beside the Windows programs in DEST what they need to run there: the Qt DLLs and
# plugins, the prefix's libraries and the compiler's runtime, each DLL with the DLLs it
# names in turn.   usage: deploy.sh DEST PREFIX [--player]
# --player leaves out what only the tests use (Qt6Test, the offscreen and minimal platforms).
set -eu
dest=$1; prefix=$2; player=${3:-}
CXX=x86_64-w64-mingw32-g++-posix
OBJDUMP=x86_64-w64-mingw32-objdump
mkdir -p "$dest"

find_dll() {  # a DLL of the prefix or of the compiler, or nothing for a system DLL
  if [ -f "$prefix/bin/$1" ]; then echo "$prefix/bin/$1"; return; fi
  p=$($CXX -print-file-name="$1")
  [ "$p" != "$1" ] && [ -f "$p" ] && echo "$p"
  return 0
}

copy_with_deps() {  # copies $1 (a path) to $2 (a folder) unless it is there, then its DLLs to $dest
  name=$(basename "$1")
  [ -f "$2/$name" ] && [ ! "$1" -nt "$2/$name" ] && return 0
  cp "$1" "$2/"
  for dep in $($OBJDUMP -p "$1" | sed -n 's/^\s*DLL Name: //p'); do
    found=$(find_dll "$dep")
    [ -n "$found" ] && copy_with_deps "$found" "$dest"
  done
  return 0
}

modules="Core Gui Widgets Network Sql Charts"
[ -z "$player" ] && modules="$modules Test"
for m in $modules; do copy_with_deps "$prefix/bin/Qt6$m.dll" "$dest"; done
for lib in sqlite3.dll libsodium-23.dll libgumbo-1.dll; do copy_with_deps "$prefix/bin/$lib" "$dest"; done
plugins="platforms/qwindows.dll sqldrivers/qsqlite.dll styles/qwindowsvistastyle.dll tls/qschannelbackend.dll
  tls/qcertonlybackend.dll imageformats/qico.dll imageformats/qjpeg.dll imageformats/qgif.dll"
[ -z "$player" ] && plugins="$plugins platforms/qoffscreen.dll platforms/qminimal.dll"
for p in $plugins; do
  mkdir -p "$dest/$(dirname "$p")"
  copy_with_deps "$prefix/plugins/$p" "$dest/$(dirname "$p")"
done
# The programs' own DLL dependencies (the compiler runtime above all).
for exe in "$dest"/*.exe; do
  [ -f "$exe" ] || continue
  for dep in $($OBJDUMP -p "$exe" | sed -n 's/^\s*DLL Name: //p'); do
    found=$(find_dll "$dep")
    [ -n "$found" ] && copy_with_deps "$found" "$dest"
  done
done
# The standard buttons in Chinese: Qt's translation files are the same on every platform, so
# Debian's serve; qt.conf tells Qt to find them and the plugins beside the program.
qm=/usr/share/qt6/translations/qtbase_zh_CN.qm
if [ -f "$qm" ]; then
  mkdir -p "$dest/translations"; cp "$qm" "$dest/translations/"
fi
printf '[Paths]\r\nPrefix=.\r\nPlugins=.\r\nTranslations=translations\r\n' > "$dest/qt.conf"
# The offscreen platform of the tests reads fonts from lib/fonts beside the program: the
# build machine's CJK and Latin fonts, linked, so that text has its real size there.
if [ -z "$player" ]; then
  mkdir -p "$dest/lib/fonts"
  for f in /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf; do
    [ -f "$f" ] && ln -sfn "$f" "$dest/lib/fonts/$(basename "$f")"
  done
fi
exit 0
