#!/bin/sh
# Runs every fuzzer of a build folder for a fixed time over its committed seeds plus
# generated large pages (deeply nested, several megabytes). Findings are written to
# fuzz/findings/ and fail the run; copy a finding into fuzz/corpus/ as a regression seed.
set -eu
BUILD=${1:-build-check}
SECONDS_EACH=${FUZZ_SECONDS:-60}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK="$BUILD/fuzz-work"
mkdir -p "$WORK" "$ROOT/fuzz/findings"

# Large seeds are made here rather than committed.
big="$WORK/big-seeds"
mkdir -p "$big"
python3 - "$big" <<'PY'
import sys, os
d = sys.argv[1]
open(os.path.join(d, 'nested'), 'w').write('<div>' * 20000 + '12345' + '</div>' * 5)
open(os.path.join(d, 'nested-table'), 'w').write('<table id="chartsTable"><tbody>' + '<tr><td>' * 5000)
rows = ''.join('<tr><td>2026121%04d</td><td>x</td><td>%05d</td></tr>' % (i, i % 100000) for i in range(60000))
open(os.path.join(d, 'large'), 'w').write('<table id="chartsTable"><tbody>' + rows + '</tbody></table>')
PY

status=0
for f in "$BUILD"/bin/fuzz_*; do
  name=$(basename "$f"); seeds="$ROOT/fuzz/corpus/${name#fuzz_}"
  corpus="$WORK/$name"; mkdir -p "$corpus"
  extra=""
  case "$name" in fuzz_draw_pages|fuzz_draw_replies) extra="$big" ;; esac
  echo "== $name (${SECONDS_EACH}s)"
  if ! sh "$ROOT/tools/timed.sh" "fuzzer $name" "$f" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=4096 -max_len=8388608 \
       -artifact_prefix="$ROOT/fuzz/findings/$name-" -print_final_stats=1 \
       "$corpus" "$seeds" $extra 2>"$WORK/$name.log"; then
    status=1; tail -40 "$WORK/$name.log"
  fi
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$WORK/$name.log" | tail -1 || true
done
exit $status
