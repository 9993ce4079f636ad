#!/bin/sh
# Runs a command and prints its wall time as one line; with STAGE_TIMES naming a file,
# the line is also added there (.ci/run prints them all at the end).
# Usage: timed.sh NAME COMMAND [ARG...]
name=$1
shift
start=$(date +%s)
"$@"
status=$?
took=$(($(date +%s) - start))
line=$(printf '%-32s %6d s' "$name" "$took")
[ "$status" -eq 0 ] || line="$line  (failed, status $status)"
echo "== time: $line"
[ -z "${STAGE_TIMES:-}" ] || echo "$line" >> "$STAGE_TIMES"
exit "$status"
