#!/bin/sh
# What a Windows player gets, from the Windows build in BUILD: the portable folder zipped as
# BUILD/cuisun-VERSION-win64.zip, and the installer BUILD/cuisun-VERSION-setup.exe (NSIS).
# usage: package.sh BUILD PREFIX VERSION
set -eu
build=$1; prefix=$2; version=$3
here=$(cd "$(dirname "$0")" && pwd); root=$(cd "$here/../.." && pwd)
name=cuisun-$version-win64
stage=$build/stage/$name
rm -rf "$build/stage"; mkdir -p "$stage"
for exe in cuisun cuisun-cli cuisun-demo-service; do
  cp "$build/bin/$exe.exe" "$stage/"
  x86_64-w64-mingw32-strip "$stage/$exe.exe"
done
sh "$here/deploy.sh" "$stage" "$prefix" --player
# Texts a Windows user opens with Notepad: CRLF line ends.
sed 's/$/\r/' "$root/packaging/copyright" > "$stage/LICENSE.txt"
sed 's/$/\r/' "$root/packaging/windows/README.txt" > "$stage/README.txt"
rm -f "$build/$name.zip"
(cd "$build/stage" && zip -qr9 "../$name.zip" "$name")
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$(cd "$stage" && pwd)" \
  -DOUTFILE="$(cd "$build" && pwd)/cuisun-$version-setup.exe" -DICON="$root/packaging/windows/cuisun.ico" \
  "$root/packaging/windows/installer.nsi"
ls -l "$build/$name.zip" "$build/cuisun-$version-setup.exe" | awk '{print $5, $9}'
