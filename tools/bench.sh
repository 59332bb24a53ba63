#!/usr/bin/env bash
# Benchmarks, not tests: each section measures one thing and prints its
# figures. Run after a build (make bench).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# ---- JPEG decode: jpeg2bmp (the picture control's decoder and BMP output)
# against Debian's djpeg -bmp with the same switches, on 5006 x 1200 JPEGs:
# the map picture, and a plasma fractal with far more detail to decode.
# Runs alternate between the two programs; the figure is the ratio of the
# medians (below 1: jpeg2bmp is faster). HORALUX_BENCH_JPEG=0 skips it.
[ "${HORALUX_BENCH_JPEG:-1}" = 0 ] || (
  runs="${HORALUX_BENCH_RUNS:-15}"
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  pictures=()
  if [ -f build/map/horalux-map.bmp ]; then
    convert build/map/horalux-map.bmp -quality 90 "$tmp/map.jpg"
    pictures+=("$tmp/map.jpg")
  fi
  convert -size 5006x1200 -seed 1 plasma:fractal -quality 90 "$tmp/plasma.jpg"
  pictures+=("$tmp/plasma.jpg")

  median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
  elapsed() {  # milliseconds of one run of "$@"
    local t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.3f\n", (b - a) * 1000}'
  }
  bench_case() {
    local jpeg="$1" name="$2" ours="$3" theirs="$4" a=() b=()
    for _ in $(seq "$runs"); do
      # shellcheck disable=SC2086
      a+=("$(elapsed build/native/jpeg2bmp "$jpeg" "$tmp/ours.bmp" $ours)")
      # shellcheck disable=SC2086
      b+=("$(elapsed djpeg -bmp $theirs -outfile "$tmp/theirs.bmp" "$jpeg")")
    done
    cmp -s "$tmp/ours.bmp" "$tmp/theirs.bmp" || echo "  $name: outputs differ" >&2
    local ma mb
    ma="$(printf '%s\n' "${a[@]}" | median)"
    mb="$(printf '%s\n' "${b[@]}" | median)"
    printf '  %-36s %12.1f %10.1f %7.2f\n' "$name" "$ma" "$mb" "$(awk -v a="$ma" -v b="$mb" 'BEGIN {print a / b}')"
  }
  for jpeg in "${pictures[@]}"; do
    echo "JPEG decode: $(basename "$jpeg"), $(identify -format '%w x %h' "$jpeg"), $(stat -c %s "$jpeg") bytes, $runs runs each"
    printf '  %-36s %12s %10s %7s\n' "options" "jpeg2bmp ms" "djpeg ms" "ratio"
    bench_case "$jpeg" "map values (true colour, fast)" "--colors true --dct int --dither fs --fast" "-dct int -dither fs -fast"
    bench_case "$jpeg" "true colour" "--colors true" "-dct int -dither fs"
    bench_case "$jpeg" "control defaults (256, two-pass FS)" "" "-colors 256 -dct int -dither fs"
  done
)

# ---- Display under Wine. Each size has a private Xvfb of its own (the
# shared start-up: the server picks a free number). On each, display_bench
# (CPU time of one hand tick and of one scrolling step with its repaint,
# on pictures that are on screen; HORALUX_BENCH_TOOL=0 skips it), then the
# run mode case by case against the scroll-only reference program drifting
# the same way (under Wine one direction of the screen copy costs more than
# the other), in alternating rounds: CPU of the program, its own wineserver
# and the X server over a window after a warm-up, and the program's
# resident memory. With HORALUX_BENCH_TOGETHER=1 a round's programs run at
# once instead, each with an X server of its own, over the same seconds:
# the machine's load then falls on all alike, which tells builds apart
# more surely, though programs that run together also share the caches.
# The run mode is fixed_start_saver, the saver's run with the start place and
# direction given: each case is a kind of place (the
# seam on screen or not, either direction), and the random case draws one
# per round as the saver would, the same for every program of the round.
# HORALUX_BENCH_BUILDS lists the builds measured in the same rounds, as
# label=win32-build-folder (before=... after=... compares two). Each program
# runs in a prefix of its own, so its wineserver is its own and is found by
# that prefix, and so is the program itself (not whatever else runs with
# the same name elsewhere on the machine).
(
  . tools/xvfb.sh
  export HORALUX_FORCE_XVFB=1
  cmake --build build/win32 --target display_bench scroll_reference fixed_start_saver horalux >/dev/null
  read -r -a builds <<<"${HORALUX_BENCH_BUILDS:-saver=$root/build/win32}"
  read -r -a cases <<<"${HORALUX_BENCH_CASES:-left left-seam right right-seam random}"
  ref_exe="$root/build/win32/tests/display/scroll_reference.exe"
  saver_exe="${HORALUX_BENCH_SAVER:-$root/build/win32/horalux.scr}"  # the 200 % block's
  bench_dir="$root/build/bench"
  rounds="${HORALUX_BENCH_ROUNDS:-3}" warm="${HORALUX_BENCH_WARMUP:-8}" span="${HORALUX_BENCH_SECONDS:-20}"
  hz=1000000000  # cpu_ticks counts nanoseconds
  map_width=5006
  xvfb=""
  labels=()
  for b in "${builds[@]}"; do labels+=("${b%%=*}"); done
  cleanup() {
    for p in "${labels[@]}" reference tool; do WINEPREFIX="$bench_dir/prefix-$p" wineserver -k >/dev/null 2>&1 || true; done
    horalux_stop_xvfb
  }
  trap cleanup EXIT

  # Where img1 starts and which way the band drifts (img1_left, direction)
  # for a case on a screen of the given width. The plain cases keep one
  # picture over the whole screen for a round; the seam cases start the seam
  # a quarter of the screen in from the edge the band drifts away from, so
  # that it stays on screen. A new case is one more line here and its name
  # in the list above.
  case_start() {  # case width
    local w="$2"
    still=""
    case "$1" in
      left) img1_left=-500 direction=left ;;
      right) img1_left=-1000 direction=right ;;
      left-seam) img1_left=$((w * 3 / 4 - map_width)) direction=left ;;
      right-seam) img1_left=$((w / 4)) direction=right ;;
      # As the saver draws it: any place of img1, either way.
      random)
        img1_left=$(((RANDOM * 32768 + RANDOM) % map_width)) direction=left
        if ((RANDOM % 2)); then direction=right; fi
        ;;
      # Not in the default list: the drift alone, hands drawn once.
      left-still) img1_left=-500 direction=left still=still ;;
      right-still) img1_left=-1000 direction=right still=still ;;
      *) echo "unknown case $1" >&2; return 1 ;;
    esac
  }

  # CPU time of a process in nanoseconds: the scheduler's own count, summed
  # over its threads. The clock ticks of /proc/PID/stat come in 10 ms: over
  # a round a wineserver gets a dozen of them, too coarse for a ratio.
  cpu_ticks() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%.0f\n", ns}'
  }
  in_prefix() { { tr '\0' '\n' <"/proc/$1/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$2"; }
  # The process of the given prefix whose command line holds the pattern,
  # the one with the most resident memory (Wine's launcher stubs have little).
  find_in_prefix() {
    local pattern="$1" prefix="$2" best="" best_rss=-1 p rss
    for p in $(pgrep -f "$pattern" || true); do
      in_prefix "$p" "$prefix" || continue
      rss=$(awk '/^VmRSS/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
      if [ "${rss:-0}" -gt "$best_rss" ]; then best=$p best_rss=${rss:-0}; fi
    done
    echo "$best"
  }
  # Waits up to 20 s for the program (exe) of the prefix and the prefix's
  # wineserver to run; sets the caller's pid and server, empty if not found.
  await_program() {  # exe prefix
    pid="" server=""
    for _ in $(seq 200); do
      pid="$(find_in_prefix "$(basename "$1")" "$2")"
      # The first of this prefix (no head: under pipefail its early exit
      # would fail the loop that still writes).
      server="$(pgrep -x wineserver32 | while read -r s; do
        if in_prefix "$s" "$2"; then echo "$s"; break; fi
      done || true)"
      [ -n "$pid" ] && [ -n "$server" ] && return 0
      sleep 0.1
    done
  }
  prepare_prefix() {  # a prefix that exists and draws its own window frames
    (export WINEPREFIX="$bench_dir/prefix-$1"; horalux_wine_env "$root"; wineserver -w)
  }
  # Starts a program in the prefix of name and waits for it and its
  # wineserver: sets the caller's launcher, pid and server; fails when
  # either is not found.
  start_program() {  # name exe arguments...
    local name="$1" exe="$2" prefix="$bench_dir/prefix-$1"
    shift 2
    WINEPREFIX="$prefix" wine "$exe" "$@" >/dev/null 2>&1 &
    launcher=$!
    await_program "$exe" "$prefix"
    if [ -z "$pid" ] || [ -z "$server" ]; then
      echo "  $name: program or its wineserver not found" >&2
      kill "$launcher" 2>/dev/null || true
      return 1
    fi
  }
  # Ends the caller's program with a typed key; sets the caller's rc to its
  # exit code, or to timeout when it did not end within 10 s.
  end_program() {  # name
    xdotool key a
    for _ in $(seq 100); do kill -0 "$launcher" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$launcher" 2>/dev/null; then
      rc=timeout
      WINEPREFIX="$bench_dir/prefix-$1" wineserver -k >/dev/null 2>&1 || true
    fi
    wait "$launcher" || rc=$?
  }
  # One round: start, warm up, measure, quit with a typed key. Prints
  # "cpu_ns seconds rss_kb hwm_kb exit_code" on stdout.
  measure_round() {
    local name="$1" launcher pid="" server="" rc=0
    start_program "$@" || return 1
    sleep "$warm"
    local p0 w0 x0 p1 w1 x1 t0 t1
    t0=$EPOCHREALTIME; p0=$(cpu_ticks "$pid"); w0=$(cpu_ticks "$server"); x0=$(cpu_ticks "$xvfb")
    sleep "$span"
    t1=$EPOCHREALTIME; p1=$(cpu_ticks "$pid"); w1=$(cpu_ticks "$server"); x1=$(cpu_ticks "$xvfb")
    local rss hwm
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
    end_program "$name"
    printf '    %-10s cpu %5.1f %% (program %4.1f, wineserver %4.1f, X %4.1f)  VmRSS %6.1f MB  VmHWM %6.1f MB  exit %s\n' \
      "$name" "$(awk -v d=$((p1 - p0 + w1 - w0 + x1 - x0)) -v hz="$hz" -v a="$t0" -v b="$t1" 'BEGIN {print 100 * d / hz / (b - a)}')" \
      "$(awk -v d=$((p1 - p0)) -v hz="$hz" -v a="$t0" -v b="$t1" 'BEGIN {print 100 * d / hz / (b - a)}')" \
      "$(awk -v d=$((w1 - w0)) -v hz="$hz" -v a="$t0" -v b="$t1" 'BEGIN {print 100 * d / hz / (b - a)}')" \
      "$(awk -v d=$((x1 - x0)) -v hz="$hz" -v a="$t0" -v b="$t1" 'BEGIN {print 100 * d / hz / (b - a)}')" \
      "$(awk -v k="$rss" 'BEGIN {print k / 1024}')" "$(awk -v k="$hwm" 'BEGIN {print k / 1024}')" "$rc" >&2
    echo "$((p1 - p0 + w1 - w0 + x1 - x0)) $(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}') $rss $hwm $rc"
  }
  # The programs of one round at once, each on an X server and in a prefix
  # of its own, measured over the same seconds: what the machine's load
  # does to one of them it does to all (taken in turn, a round's programs
  # differed by up to a fifth from load alone). One word per program,
  # "name|exe|arguments"; appends "cpu_ns seconds rss_kb hwm_kb exit_code"
  # to $bench_dir/rounds-NAME for each.
  measure_together() {
    local -a names=() exes=() args=() displays=() xpids=() launchers=() pids=() servers=()
    local -a p0=() w0=() x0=() t0=() p1=() w1=() x1=() t1=() rss=() hwm=() rcs=()
    local entry i prefix pid server
    for entry in "$@"; do
      names+=("${entry%%|*}")
      entry="${entry#*|}"
      exes+=("${entry%%|*}")
      args+=("${entry#*|}")
    done
    for i in "${!names[@]}"; do
      HORALUX_XVFB_PID=""
      horalux_start_xvfb "${geometry}x24"
      displays[i]=$DISPLAY
      xpids[i]=$HORALUX_XVFB_PID
      # shellcheck disable=SC2086
      DISPLAY="${displays[i]}" WINEPREFIX="$bench_dir/prefix-${names[i]}" \
        wine "${exes[i]}" ${args[i]} >/dev/null 2>&1 &
      launchers[i]=$!
    done
    HORALUX_XVFB_PID=""
    for i in "${!names[@]}"; do
      prefix="$bench_dir/prefix-${names[i]}"
      await_program "${exes[i]}" "$prefix"
      if [ -z "$pid" ] || [ -z "$server" ]; then
        echo "  ${names[i]}: program or its wineserver not found" >&2
        for j in "${!names[@]}"; do
          kill "${launchers[j]}" 2>/dev/null || true
          WINEPREFIX="$bench_dir/prefix-${names[j]}" wineserver -k >/dev/null 2>&1 || true
          kill "${xpids[j]}" 2>/dev/null || true
        done
        return 1
      fi
      pids[i]=$pid
      servers[i]=$server
    done
    sleep "$warm"
    for i in "${!names[@]}"; do
      t0[i]=$EPOCHREALTIME p0[i]=$(cpu_ticks "${pids[i]}") w0[i]=$(cpu_ticks "${servers[i]}") x0[i]=$(cpu_ticks "${xpids[i]}")
    done
    sleep "$span"
    for i in "${!names[@]}"; do
      t1[i]=$EPOCHREALTIME p1[i]=$(cpu_ticks "${pids[i]}") w1[i]=$(cpu_ticks "${servers[i]}") x1[i]=$(cpu_ticks "${xpids[i]}")
    done
    for i in "${!names[@]}"; do
      rss[i]=$(awk '/^VmRSS/ {print $2}' "/proc/${pids[i]}/status")
      hwm[i]=$(awk '/^VmHWM/ {print $2}' "/proc/${pids[i]}/status")
      DISPLAY="${displays[i]}" xdotool key a
    done
    for i in "${!names[@]}"; do
      rcs[i]=0
      for _ in $(seq 100); do kill -0 "${launchers[i]}" 2>/dev/null || break; sleep 0.1; done
      if kill -0 "${launchers[i]}" 2>/dev/null; then
        rcs[i]=timeout
        WINEPREFIX="$bench_dir/prefix-${names[i]}" wineserver -k >/dev/null 2>&1 || true
      fi
      wait "${launchers[i]}" || rcs[i]=$?
      # The prefix's wineserver and desktop go with the round's X server.
      WINEPREFIX="$bench_dir/prefix-${names[i]}" wineserver -k >/dev/null 2>&1 || true
      kill "${xpids[i]}" 2>/dev/null || true
      wait "${xpids[i]}" 2>/dev/null || true
      share() { awk -v d="$1" -v hz="$hz" -v a="${t0[i]}" -v b="${t1[i]}" 'BEGIN {print 100 * d / hz / (b - a)}'; }
      printf '    %-10s cpu %5.1f %% (program %4.1f, wineserver %4.1f, X %4.1f)  VmRSS %6.1f MB  VmHWM %6.1f MB  exit %s\n' \
        "${names[i]}" "$(share $((p1[i] - p0[i] + w1[i] - w0[i] + x1[i] - x0[i])))" \
        "$(share $((p1[i] - p0[i])))" "$(share $((w1[i] - w0[i])))" "$(share $((x1[i] - x0[i])))" \
        "$(awk -v k="${rss[i]}" 'BEGIN {print k / 1024}')" "$(awk -v k="${hwm[i]}" 'BEGIN {print k / 1024}')" "${rcs[i]}" >&2
      echo "$((p1[i] - p0[i] + w1[i] - w0[i] + x1[i] - x0[i])) $(awk -v a="${t0[i]}" -v b="${t1[i]}" 'BEGIN {print b - a}') ${rss[i]} ${hwm[i]} ${rcs[i]}" \
        >>"$bench_dir/rounds-${names[i]}"
    done
  }
  # Per-round ratios of a build against the reference, their median and
  # largest, and the memory above the reference's (largest VmRSS of each).
  report_case() {  # geometry case label file-of-build-rounds file-of-reference-rounds
    paste -d ' ' "$4" "$5" | awk -v g="$1" -v c="$2" -v l="$3" '
      { r[NR] = ($1 / $2) / ($6 / $7); if ($3 > sr) sr = $3; if ($8 > rr) rr = $8
        line = line sprintf(" %.2f", r[NR]) }
      END {
        n = NR
        for (i = 1; i <= n; i++) s[i] = r[i]
        for (i = 2; i <= n; i++) for (j = i; j > 1 && s[j - 1] > s[j]; j--) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
        m = (n % 2) ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
        printf "  %-9s %-10s %-8s ratio median %.2f, largest %.2f (rounds%s); VmRSS %.1f MB, reference %.1f MB: %+.1f MB\n",
          g, c, l, m, s[n], line, sr / 1024, rr / 1024, (sr - rr) / 1024 }'
  }

  mkdir -p "$bench_dir" build/screenshots
  summary="$bench_dir/summary.txt"
  : >"$summary"
  # Sizes as WxH; a ":N" after one (the display numbers of old) is ignored.
  for size in ${HORALUX_BENCH_SIZES:-1920x1080 3840x2160}; do
    geometry="${size%%:*}"
    width="${geometry%%x*}"
    horalux_start_xvfb "${geometry}x24"
    xvfb=$HORALUX_XVFB_PID
    for p in tool "${labels[@]}" reference; do prepare_prefix "$p"; done

    if [ "${HORALUX_BENCH_TOOL:-1}" != 0 ]; then
      echo "Display $geometry: display_bench, ${HORALUX_BENCH_STEPS:-300} scroll steps per row"
      (export WINEPREFIX="$bench_dir/prefix-tool"; horalux_wine_env "$root"
       map_win="$(winepath -w "$root/build/map/horalux-map.bmp" 2>/dev/null)"
       wine build/win32/tests/display/display_bench.exe "$map_win" "${HORALUX_BENCH_STEPS:-300}")
    fi

    for case in "${cases[@]}"; do
      echo "Display $geometry, case $case: ${labels[*]} against scroll_reference, $rounds rounds each of ${span} s after ${warm} s"
      rm -f "$bench_dir"/rounds-*
      for round in $(seq "$rounds"); do
        case_start "$case" "$width"
        echo "  round $round: img1 at $img1_left, moving $direction" >&2
        if [ "${HORALUX_BENCH_TOGETHER:-0}" != 0 ]; then
          programs=("reference|$ref_exe|$direction 1")
          for b in "${builds[@]}"; do
            programs+=("${b%%=*}|${b#*=}/tests/display/fixed_start_saver.exe|$img1_left $direction${still:+ $still}")
          done
          WINEDEBUG=-all measure_together "${programs[@]}"
          continue
        fi
        # Alternate which goes first, so that a drift in the machine's load
        # falls on all alike.
        order=("${labels[@]}" reference)
        if [ $((round % 2)) -eq 0 ]; then
          order=(reference)
          for ((i = ${#labels[@]} - 1; i >= 0; i--)); do order+=("${labels[i]}"); done
        fi
        for who in "${order[@]}"; do
          if [ "$who" = reference ]; then
            WINEDEBUG=-all measure_round reference "$ref_exe" "$direction" 1 >>"$bench_dir/rounds-reference"
          else
            for b in "${builds[@]}"; do
              [ "${b%%=*}" = "$who" ] || continue
              WINEDEBUG=-all measure_round "$who" "${b#*=}/tests/display/fixed_start_saver.exe" \
                "$img1_left" "$direction" ${still:+"$still"} >>"$bench_dir/rounds-$who"
            done
          fi
        done
      done
      for l in "${labels[@]}"; do
        report_case "$geometry" "$case" "$l" "$bench_dir/rounds-$l" "$bench_dir/rounds-reference" | tee -a "$summary"
        while read -r _ _ _ _ rc; do
          [ "$rc" = 0 ] || { echo "  $l exit code after a typed key: $rc" >&2; exit 1; }
        done <"$bench_dir/rounds-$l"
      done
    done
    cleanup
    xvfb=""
  done
  echo "Display, every case (ratio: CPU of the run mode over the reference's, drifting the same way):"
  cat "$summary"

  # ---- 200 %: the saver at LogPixels 192 on 3840 x 2160 (the twice-size
  # map decoded at the scale, the drift 2 px every 100 ms) against the
  # reference moving 2 px every 100 ms, in alternating rounds; then the
  # start to the first frame against the same saver at 96 dpi on the same
  # screen, alternating; and the saver's size. HORALUX_BENCH_HIDPI=0 skips it.
  if [ "${HORALUX_BENCH_HIDPI:-1}" != 0 ]; then
    cmake --build build/win32 --target first_frame >/dev/null
    hidpi_prefixes=(saver192 saver96 reference2)
    hidpi_cleanup() {
      for p in "${hidpi_prefixes[@]}"; do WINEPREFIX="$bench_dir/prefix-$p" wineserver -k >/dev/null 2>&1 || true; done
      horalux_stop_xvfb
    }
    trap 'hidpi_cleanup; cleanup' EXIT
    horalux_start_xvfb 3840x2160x24
    xvfb=$HORALUX_XVFB_PID
    for p in "${hidpi_prefixes[@]}"; do prepare_prefix "$p"; done
    for p in saver192:192 saver96:96; do
      (export WINEPREFIX="$bench_dir/prefix-${p%%:*}"; horalux_wine_env "$root"
       wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${p##*:}" /f >/dev/null 2>&1
       wineserver -w)
    done
    echo "Display 3840x2160 at 200 %: $(basename "$saver_exe") /s at LogPixels 192 against scroll_reference 2 px per tick, $rounds rounds each of ${span} s after ${warm} s"
    hi_runs=() ref2_runs=()
    for round in $(seq "$rounds"); do
      if [ $((round % 2)) -eq 1 ]; then hi_order="saver192 reference2"; else hi_order="reference2 saver192"; fi
      for who in $hi_order; do
        if [ "$who" = saver192 ]; then
          hi_runs+=("$(WINEDEBUG=-all measure_round saver192 "$saver_exe" /s)")
        else
          ref2_runs+=("$(WINEDEBUG=-all measure_round reference2 "$ref_exe" 2)")
        fi
      done
    done
    # CPU share over all rounds, and the largest VmRSS and VmHWM, in MB.
    hidpi_summary() {
      printf '%s\n' "$@" | awk -v hz="$hz" '
        { t += $1; s += $2; if ($3 > r) r = $3; if ($4 > h) h = $4 }
        END { printf "%.3f %.1f %.1f\n", 100 * t / hz / s, r / 1024, h / 1024 }'
    }
    read -r scpu srss shwm <<<"$(hidpi_summary "${hi_runs[@]}")"
    read -r rcpu rrss rhwm <<<"$(hidpi_summary "${ref2_runs[@]}")"
    awk -v sc="$scpu" -v rc="$rcpu" -v sr="$srss" -v rr="$rrss" -v sh="$shwm" -v rh="$rhwm" 'BEGIN {
      printf "  200 %% over all rounds: saver %.2f %%, reference %.2f %% of one core: ratio %.2f\n", sc, rc, sc / rc
      printf "  200 %% resident (largest VmRSS of the rounds): saver %.1f MB, reference %.1f MB: saver - reference %.1f MB (VmHWM %.1f against %.1f)\n", sr, rr, sr - rr, sh, rh }'
    frames="${HORALUX_BENCH_FRAMES:-5}" f192=() f96=()
    probe="$root/build/win32/tests/display/first_frame.exe"
    for round in $(seq "$frames"); do
      if [ $((round % 2)) -eq 1 ]; then hi_order="192 96"; else hi_order="96 192"; fi
      for dpi in $hi_order; do
        ms="$(export WINEPREFIX="$bench_dir/prefix-saver$dpi"; horalux_wine_env "$root"
              WINEDEBUG=-all wine "$probe" "$(winepath -w "$saver_exe" 2>/dev/null)" 2>/dev/null |
              awk '/first frame/ {print $3}' | tr -d '\r')"
        if [ "$dpi" = 192 ]; then f192+=("${ms:-nan}"); else f96+=("${ms:-nan}"); fi
      done
    done
    m192="$(printf '%s\n' "${f192[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')"
    m96="$(printf '%s\n' "${f96[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')"
    echo "  start to first frame, median of $frames: 192 dpi ${m192} ms (${f192[*]}), 96 dpi ${m96} ms (${f96[*]}): ratio $(awk -v a="$m192" -v b="$m96" 'BEGIN {printf "%.2f", a / b}')"
    echo "  $(basename "$saver_exe") on disk: $(stat -c %s "$saver_exe") bytes"
    for r in "${hi_runs[@]}"; do
      rc="${r##* }"
      [ "$rc" = 0 ] || { echo "  saver at 192 dpi: exit code after a typed key: $rc" >&2; exit 1; }
    done
    hidpi_cleanup
    xvfb=""
  fi

  # ---- Unseen: the run while nobody can see it (the display off; the
  # session locked or disconnected too with HORALUX_BENCH_UNSEEN_KINDS="display
  # lock disconnect") against the same run drifting before it, in the same
  # run: fixed_start_saver takes F12 for the system's notice and sends it
  # in its own process (Wine sends none). CPU of the program, its wineserver
  # and the X server over a span drifting, then over a span unseen; and the
  # wake-ups per second while unseen against scroll_reference idle (its
  # picture shown, no timer: the least a program under Wine is woken). A
  # wake-up is a voluntary context switch (a sleep something ended), counted
  # over every thread of the program and of its wineserver from
  # /proc/PID/task/*/status: the kernel's count takes in what wakes Wine's
  # own threads, which a count of the program's messages would miss.
  # HORALUX_BENCH_UNSEEN=0 skips it; HORALUX_BENCH_UNSEEN_SIZE is the screen.
  if [ "${HORALUX_BENCH_UNSEEN:-1}" != 0 ]; then
    read -r -a unseen_kinds <<<"${HORALUX_BENCH_UNSEEN_KINDS:-display}"
    unseen_geometry="${HORALUX_BENCH_UNSEEN_SIZE:-1920x1080}"
    unseen_prefixes=(idle)
    for l in "${labels[@]}"; do unseen_prefixes+=("unseen-$l"); done
    unseen_cleanup() {
      for p in "${unseen_prefixes[@]}"; do WINEPREFIX="$bench_dir/prefix-$p" wineserver -k >/dev/null 2>&1 || true; done
      horalux_stop_xvfb
    }
    trap 'unseen_cleanup; cleanup' EXIT
    horalux_start_xvfb "${unseen_geometry}x24"
    xvfb=$HORALUX_XVFB_PID
    for p in "${unseen_prefixes[@]}"; do prepare_prefix "$p"; done
    wakeups() {
      cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'
    }
    # "program_ns server_ns x_ns program_wakeups server_wakeups time" of a
    # program and its server.
    sample() { echo "$(cpu_ticks "$1") $(cpu_ticks "$2") $(cpu_ticks "$xvfb") $(wakeups "$1") $(wakeups "$2") $EPOCHREALTIME"; }
    # Between two samples: "cpu program_wakeups_per_s server_wakeups_per_s
    # program_cpu server_cpu x_cpu", CPU as % of a core.
    rates() {
      awk -v a="$1" -v b="$2" -v hz="$hz" 'BEGIN { split(a, x, " "); split(b, y, " "); t = y[6] - x[6]
        for (i = 1; i <= 3; i++) c[i] = 100 * (y[i] - x[i]) / hz / t
        printf "%.4f %.2f %.2f %.4f %.4f %.4f\n", c[1] + c[2] + c[3], (y[4] - x[4]) / t, (y[5] - x[5]) / t, c[1], c[2], c[3] }'
    }
    # One run: warm up, a span drifting, the notice (F12), a span unseen
    # after a second to settle, then a typed key ends it. Prints "drifting
    # unseen program_wakeups server_wakeups program_cpu server_cpu x_cpu
    # exit_code" (CPU as % of a core; the last three and the wake-ups
    # unseen). Without a kind, the idle reference: one span, the same but
    # for the drifting figure.
    unseen_round() {  # name exe [kind]
      local launcher pid="" server="" rc=0 s0 s1 s2 s3 d
      if [ -n "${3:-}" ]; then
        start_program "$1" "$2" -500 left "unseen=$3" || return 1
      else
        start_program "$1" "$2" idle || return 1
      fi
      sleep "$warm"
      s0="$(sample "$pid" "$server")"; sleep "$span"; s1="$(sample "$pid" "$server")"
      if [ -n "${3:-}" ]; then
        xdotool key F12
        sleep 1
        s2="$(sample "$pid" "$server")"; sleep "$span"; s3="$(sample "$pid" "$server")"
      fi
      end_program "$1"
      if [ -z "${3:-}" ]; then
        echo "$(rates "$s0" "$s1") $rc"
        return
      fi
      read -r d _ <<<"$(rates "$s0" "$s1")"
      echo "$d $(rates "$s2" "$s3") $rc"
    }
    median_of() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
    echo "Unseen, $unseen_geometry: ${labels[*]} drifting ${span} s then unseen ${span} s in the same run, against scroll_reference idle; $rounds rounds"
    idle_runs=()
    for round in $(seq "$rounds"); do
      idle_runs+=("$(WINEDEBUG=-all unseen_round idle "$ref_exe")")
      read -r c wp ws cp cs cx rc <<<"${idle_runs[-1]}"
      echo "  round $round idle reference: cpu $c % (program $cp, wineserver $cs, X $cx); wake-ups/s: program $wp, wineserver $ws; exit $rc" >&2
    done
    column_median() { printf '%s\n' "${@:2}" | awk -v f="$1" '{print $f}' | median_of; }
    idle_cpu="$(column_median 1 "${idle_runs[@]}")"
    idle_prog="$(column_median 2 "${idle_runs[@]}")"
    idle_server="$(column_median 3 "${idle_runs[@]}")"
    for kind in "${unseen_kinds[@]}"; do
      for b in "${builds[@]}"; do
        l="${b%%=*}" runs=()
        for round in $(seq "$rounds"); do
          runs+=("$(WINEDEBUG=-all unseen_round "unseen-$l" "${b#*=}/tests/display/fixed_start_saver.exe" "$kind")")
          read -r d u wp ws cp cs cx rc <<<"${runs[-1]}"
          echo "  round $round $l $kind: cpu drifting $d %, unseen $u % (program $cp, wineserver $cs, X $cx); wake-ups/s unseen: program $wp, wineserver $ws; exit $rc" >&2
          [ "$rc" = 0 ] || { echo "  $l exit code after a typed key while unseen: $rc" >&2; exit 1; }
        done
        ratio="$(printf '%s\n' "${runs[@]}" | awk '{print $2 / $1}' | median_of)"
        largest="$(printf '%s\n' "${runs[@]}" | awk '{print $2 / $1}' | sort -g | tail -1)"
        printf '  %-9s %-10s %-8s unseen over drifting: median %.3f, largest %.3f (goal 0.05); unseen %.3f %% of a core against idle reference %.3f %%; wake-ups/s unseen: program %s, wineserver %s; idle reference: program %s, wineserver %s\n' \
          "$unseen_geometry" "$kind" "$l" "$ratio" "$largest" "$(column_median 2 "${runs[@]}")" "$idle_cpu" \
          "$(column_median 3 "${runs[@]}")" "$(column_median 4 "${runs[@]}")" "$idle_prog" "$idle_server"
      done
    done
    unseen_cleanup
    xvfb=""
  fi
)

# ---- Memory of the run with two monitors against one (Xorg dummy displays).
# HORALUX_BENCH_MONITORS=0 skips it.
[ "${HORALUX_BENCH_MONITORS:-1}" = 0 ] || bash tools/bench-monitors.sh
