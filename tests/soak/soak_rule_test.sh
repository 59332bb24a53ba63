#!/usr/bin/env bash
# The long run's verdict on memory samples (tools/soak.sh judge), on series
# made here: a steady climb and a late step must fail; noise, a lone spike,
# growth inside the warm-up and drift under the margin must pass. The same
# for the GDI objects counted beside the memory.
set -uo pipefail
# The script's defaults, whatever the caller's environment says: a sample
# every 30 s, 3 minutes (6 samples) of warm-up, a margin of 1 MiB.
export INTERVAL=30 WARMUP_MINUTES=3 MARGIN_KB=1024 GDI_MARGIN=64
soak="${1:?path of tools/soak.sh}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# series N AWK-EXPRESSION-OF-i: N samples in KiB, i from 1
series() { awk -v n="$1" "BEGIN { srand(7); for (i = 1; i <= n; i++) print $2 }"; }

failures=0
check() {
  local name="$1" want="$2" n="$3" expr="$4"
  series "$n" "$expr" >"$tmp/s"
  out="$(bash "$soak" judge "$tmp/s")"
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $name: exit $got, want $want: $out"
    failures=$((failures + 1))
  else
    echo "ok   $name: $out"
  fi
}

# name                     exit  samples  RSS in KiB of sample i
check "flat with noise"       0  60  '100000 + int(rand() * 400) - 200'
check "steady climb"          1  60  '100000 + 100 * i'
check "climb under margin"    0  60  '100000 + 10 * i'
check "spike at the end"      0  60  '100000 + (i == 60 ? 50000 : 0)'
check "spikes in last third"  0  60  '100000 + (i > 45 && i % 3 == 0 ? 30000 : 0)'
check "growth in warm-up"     0  60  '(i <= 6 ? 50000 + 8000 * i : 100000)'
check "step half-way"         1  60  '100000 + (i > 33 ? 5000 : 0)'
check "large base, 1 % rule"  0  60  '500000 + (i > 33 ? 3000 : 0)'
check "large base, past 1 %"  1  60  '500000 + (i > 33 ? 8000 : 0)'
check "shrinking"             0  60  '150000 - 500 * i'
check "too few samples"       2  11  '100000'
check "just enough samples"   0  12  '100000'
# Two columns: RSS in KiB, GDI objects.
check "GDI flat with noise"   0  60  '100000 + int(rand() * 400) " " 600 + int(rand() * 40)'
check "GDI climbing"          1  60  '100000 " " 300 + 5 * i'
check "GDI in warm-up"        0  60  '100000 " " (i <= 6 ? 230 + 60 * i : 600)'
check "GDI under the margin"  0  60  '100000 " " 600 + (i > 33 ? 60 : 0)'
[ "$failures" -eq 0 ]
