#!/bin/sh
# The Windows build as a player meets it, under Wine and Xvfb: the program starts on its demo
# service, stores the demo draws and shows its main window, and leaves no process when it
# quits; then the installer installs silently, the installed program starts, and the
# uninstaller removes everything but the player's data.   usage: check.sh BUILD VERSION
set -eu
build=$(cd "$1" && pwd); version=$2
work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
display=:$(( (RANDOM_SEED=$$) % 400 + 200 ))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
cleanup() { wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "check-windows: $*" >&2; exit 1; }
wineboot -i >/dev/null 2>&1

# Waits up to $2 seconds for a top-level window whose title contains $1.
wait_window() {
  i=0
  while [ $i -lt "$2" ]; do
    xwininfo -root -tree 2>/dev/null | grep -q "$1" && return 0
    sleep 1; i=$((i + 1))
  done
  return 1
}
# Starts PROGRAM.exe, with --data-dir when $3 is "given", checks its window and the draws in
# the data folder $2, and quits it.
run_program() {
  exe=$1; data=$2
  if [ "${3:-}" = given ]; then
    wine "$exe" --data-dir "$(winepath -w "$data")" >/dev/null 2>&1 &
  else
    wine "$exe" >/dev/null 2>&1 &
  fi
  wait_window "翠隼做号PC版" 120 || fail "no main window from $exe"
  i=0; stored=0
  while [ $i -lt 60 ]; do
    stored=$(sqlite3 "file:$data/Data/Data.mdb?mode=ro" "SELECT COUNT(*) FROM 开奖表" 2>/dev/null || echo 0)
    [ "$stored" -ge 1000 ] && break
    sleep 1; i=$((i + 1))
  done
  [ "$stored" -ge 1000 ] || fail "$exe stored $stored demo draws, not 1000"
  echo "$exe: main window shown, $stored draws stored"
  # WM_CLOSE to its windows, as the close button does; asked again every 10 s on a slow machine.
  i=0; asked=0
  while pgrep -f 'cuisun(-demo-service)?\.exe' >/dev/null && [ $i -lt 60 ]; do
    if [ $((i % 10)) -eq 0 ]; then wine taskkill /im cuisun.exe >/dev/null 2>&1 || true; asked=$((asked + 1)); fi
    sleep 1; i=$((i + 1))
  done
  pgrep -af 'cuisun(-demo-service)?\.exe' && fail "processes left after $exe was closed"
  echo "$exe: closed ($asked close request(s)), no process left"
}

run_program "$build/bin/cuisun.exe" "$work/data1" given

setup=$build/cuisun-$version-setup.exe
[ -f "$setup" ] || fail "no $setup"
wine "$setup" /S
wineserver -w
dir="$WINEPREFIX/drive_c/Program Files/cuisun"
for f in cuisun.exe cuisun-cli.exe cuisun-demo-service.exe uninstall.exe platforms/qwindows.dll sqldrivers/qsqlite.dll; do
  [ -f "$dir/$f" ] || fail "installer left out $f"
done
lnk=$(find "$WINEPREFIX/drive_c" -name '翠隼做号PC版.lnk' | wc -l)
[ "$lnk" -ge 2 ] || fail "expected a Start-menu entry and a desktop shortcut, found $lnk"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\cuisun' /v DisplayName >/dev/null 2>&1 \
  || fail "no uninstall entry"
echo "installed: $(du -sh "$dir" | cut -f1) in Program Files, two shortcuts, an uninstall entry"
appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")
run_program "$dir/cuisun.exe" "$appdata/cuisun/cuisun"  # the data folder of Windows habits
wine "$dir/uninstall.exe" /S
wineserver -w
sleep 2; wineserver -w
[ -e "$dir" ] && fail "uninstall left $(find "$dir" | head -5)"
find "$WINEPREFIX/drive_c" -name '翠隼做号PC版.lnk' | grep -q . && fail "uninstall left a shortcut"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\cuisun' >/dev/null 2>&1 && fail "uninstall left its entry"
[ -f "$appdata/cuisun/cuisun/Data/Data.mdb" ] || fail "uninstall removed the player's data"
echo "uninstalled: program folder, shortcuts and entry gone, the player's data kept"
