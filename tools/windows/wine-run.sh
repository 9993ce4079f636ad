#!/bin/sh
# Runs one Windows program under Wine for CTest (its cross-compiling emulator).
# A QtTest program writes its report to a file, since a Wine process's console output does
# not always reach standard output; the report is printed and the program's status kept.
export WINEPREFIX="${CUISUN_WINEPREFIX:-${HOME:-/tmp}/.cuisun-wine-tests}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine hands a Windows program no QT_* variable of the Unix side; the user environment of
# the tests' own Wine prefix carries the platform instead, to the tests' children as well.
want="QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-}"
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ "$(cat "$WINEPREFIX/.cuisun-env" 2>/dev/null)" != "$want" ]; then
    wineboot -i >/dev/null 2>&1
    wine cmd /c 'if not exist "%TEMP%" mkdir "%TEMP%"' >/dev/null 2>&1  # a new prefix may lack it
    if [ -n "${QT_QPA_PLATFORM:-}" ]; then
      wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d "$QT_QPA_PLATFORM" /f >/dev/null 2>&1
    else
      wine reg delete 'HKCU\Environment' /v QT_QPA_PLATFORM /f >/dev/null 2>&1
    fi
    echo "$want" > "$WINEPREFIX/.cuisun-env"
  fi
) 9>"$WINEPREFIX.lock"
exe=$1; shift
# Wine's heap serialises threads that allocate at once, and past two cores a parallel search
# spends its time waiting on it (RtlWaitOnAddress under RtlAllocateHeap): 157 s on 15 cores
# against 6 s on one for the same run. Each program gets two cores of its own, taken in turn.
pin=""
if command -v taskset >/dev/null; then
  cpus=$(nproc)
  if [ "$cpus" -ge 4 ]; then
    turn=$( (flock 8; n=$(cat "$WINEPREFIX.turn" 2>/dev/null || echo 0); echo $((n + 1)) > "$WINEPREFIX.turn"; echo "$n") 8>"$WINEPREFIX.turn.lock")
    first=$(( (turn % (cpus / 2)) * 2 ))
    pin="taskset -c $first,$((first + 1))"
  fi
fi
case "$(basename "$exe")" in
test_*)
  report=$(mktemp "${TMPDIR:-/tmp}/qtest.XXXXXX")
  $pin wine "$exe" "$@" -o "$(winepath -w "$report" 2>/dev/null)",txt </dev/null &
  pid=$!
  # Wine now and then does not end a process whose code has run to its end (every DLL
  # detached); 30 s after the report's last line, the report's totals stand for it.
  finished=""
  while kill -0 $pid 2>/dev/null; do
    if [ -z "$finished" ] && grep -q '^\*\*\*\*\*\*\*\*\* Finished testing' "$report" 2>/dev/null; then
      finished=$(date +%s)
    fi
    if [ -n "$finished" ] && [ $(( $(date +%s) - finished )) -ge 30 ]; then
      kill $pid 2>/dev/null; wait $pid 2>/dev/null
      cat "$report"
      echo "wine-run: $(basename "$exe") had not ended 30 s after its report; ended it (Wine)"
      grep -q '^Totals: .* 0 failed' "$report"; status=$?
      rm -f "$report"; exit $status
    fi
    sleep 1
  done
  wait $pid
  status=$?
  cat "$report"; rm -f "$report"
  exit $status ;;
*)
  exec $pin wine "$exe" "$@" ;;
esac
