#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer, over a libjpeg built the same way) in
# build/fuzz and runs each for FUZZ_SECONDS (default 60), all at once.
#   FUZZ_TARGETS  which targets (default: command_line jpeg_bmp bmp_reader)
#   FUZZ_JOBS     fuzzing processes per target (default 2)
#   FUZZ_RSS_MB / FUZZ_MALLOC_MB  memory limits of one input (2048 / 64):
#                 jpeg_bmp decodes within limits of 16 MiB output and 16 MiB
#                 of libjpeg buffers, so one allocation beyond 64 MB means
#                 a limit did not hold
#   FUZZ_TIMEOUT  seconds one input may take (default 25); jpeg_bmp's limit
#                 of 64 scans keeps its slowest many-scan input under 2 s
# Each target keeps its growing corpus in build/fuzz/corpus/<target>, seeded
# from tests/fuzz/corpus/<target>. A run first replays all of it, and the
# time limit counts from after that: jpeg_bmp's corpus after an hour of
# fuzzing takes about two minutes. FUZZ_FRESH=1 starts from the seeds. Crashes, leaks, out-of-memory inputs and
# timeouts are copied to tests/fuzz/repro/<target>/, where make test replays
# them; the script then fails, so that they are looked at and committed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
seconds="${FUZZ_SECONDS:-60}"
read -r -a targets <<<"${FUZZ_TARGETS:-command_line jpeg_bmp bmp_reader}"
jobs="${FUZZ_JOBS:-2}"
out="$root/build/fuzz"
deps="$root/build/deps"  # the build's own (the default of HORALUX_DEPS_DIR)

bash tools/libjpeg-turbo.sh fuzz "$deps"
if [ ! -f "$out/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S tests/fuzz -B "$out" -G Ninja \
    -DHORALUX_FUZZ_LIBJPEG="$deps/libjpeg-fuzz" >/dev/null
fi
cmake --build "$out" -j "$(nproc)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local t="$1" extra=()
  [ -z "${FUZZ_FRESH:-}" ] || rm -rf "$out/corpus/$t"
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
  [ -f "tests/fuzz/$t.dict" ] && extra+=("-dict=tests/fuzz/$t.dict")
  [ "$t" = command_line ] && extra+=(-max_len=256)
  # Comparisons against sizes and limits are what stand between a header
  # and a large allocation: let the fuzzer see how close it came.
  extra+=(-use_value_profile=1)
  # Fork mode goes on after an out-of-memory input or a crash, so one run
  # reports all it finds.
  "$out/fuzz_$t" "$out/corpus/$t" "tests/fuzz/corpus/$t" \
    -fork="$jobs" -ignore_ooms=1 -ignore_timeouts=1 -ignore_crashes=1 \
    -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-25}" \
    -rss_limit_mb="${FUZZ_RSS_MB:-2048}" -malloc_limit_mb="${FUZZ_MALLOC_MB:-64}" \
    -artifact_prefix="$out/artifacts/$t/" -print_final_stats=1 "${extra[@]}" \
    >"$out/$t.log" 2>&1 || true
}

echo "fuzz: ${targets[*]} for $seconds s each, $jobs processes each; logs in $out/<target>.log"
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

found=0
for t in "${targets[@]}"; do
  # The fork mode's last progress line: executions, coverage, corpus and
  # the counts of out-of-memory inputs, timeouts and crashes.
  stats="$(grep -E '^#[0-9]+: cov:' "$out/$t.log" | tail -n1 || true)"
  echo "fuzz: $t: ${stats:-no progress line (see $out/$t.log)}"
  mkdir -p "tests/fuzz/repro/$t"
  for a in "$out/artifacts/$t"/*; do
    [ -f "$a" ] || continue
    name="$(basename "$a")"
    kind="${name%%-*}"
    dest="tests/fuzz/repro/$t/$kind-$(sha1sum <"$a" | cut -c1-16)"
    if ! cmp -s "$a" "$dest" 2>/dev/null; then
      cp "$a" "$dest"
      echo "fuzz: $t: new $kind input, kept as $dest"
      found=1
    fi
  done
done
[ "$found" -eq 0 ] || { echo "fuzz: findings kept under tests/fuzz/repro (replayed by make test)" >&2; exit 1; }
