#!/usr/bin/env bash
# Private displays started at the same moment, with no DISPLAY: by the
# scripts' helper (tools/xvfb.sh) and by the Wine runner (tools/wine-run.sh,
# here with a stand-in for wine). Each must get a display of its own, served
# by its own server: every client marks its display's root window with its
# name, waits until all have done so, and reads the mark back. Two clients on
# one server would read each other's mark. Afterwards no server may be left.
#   xvfb_parallel_test.sh ROOT [CLIENTS_OF_EACH_KIND]
set -euo pipefail
root="$1"
each="${2:-6}"
total=$((2 * each))
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The Wine runner's prefix steps are skipped: a prefix that looks set up.
mkdir -p "$tmp/prefix" "$tmp/bin"
touch "$tmp/prefix/system.reg"
echo '"Managed"="N"' >"$tmp/prefix/user.reg"

# Marks the display, waits for the others, reads the mark back and reports
# "<name> <display> <mark read back>".
cat >"$tmp/client.sh" <<'CLIENT'
#!/usr/bin/env bash
set -euo pipefail
name="$1" dir="$2" total="$3"
# A server resets when its last client leaves, and forgets its properties:
# one client stays connected throughout.
xprop -root -display "$DISPLAY" -spy HORALUX_TEST_OWNER >/dev/null 2>&1 &
spy=$!
trap 'kill $spy 2>/dev/null || true' EXIT
sleep 0.5
xprop -root -display "$DISPLAY" -f HORALUX_TEST_OWNER 8s -set HORALUX_TEST_OWNER "$name"
touch "$dir/ready.$name"
for _ in $(seq 600); do
  [ "$(find "$dir" -name 'ready.*' | wc -l)" -ge "$total" ] && break
  sleep 0.1
done
mark="$(xprop -root -display "$DISPLAY" HORALUX_TEST_OWNER | sed -n 's/.*= "\(.*\)"/\1/p')"
echo "$name $DISPLAY $mark" >"$dir/report.$name"
CLIENT
chmod +x "$tmp/client.sh"
# wine as the runner calls it: "wine <program> <args>".
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$tmp/bin/wine"
chmod +x "$tmp/bin/wine"

# Displays that answer already, someone else's.
before=()
for s in /tmp/.X11-unix/X*; do [ -e "$s" ] && before+=(":${s##*/X}"); done

pids=()
for i in $(seq "$each"); do
  (
    unset DISPLAY
    . "$root/tools/xvfb.sh"
    trap horalux_stop_xvfb EXIT
    horalux_start_xvfb 320x240x24
    "$tmp/client.sh" "helper-$i" "$tmp" "$total"
  ) &
  pids+=($!)
  (
    unset DISPLAY
    PATH="$tmp/bin:$PATH" WINEPREFIX="$tmp/prefix" \
      bash "$root/tools/wine-run.sh" "$tmp/client.sh" "runner-$i" "$tmp" "$total"
  ) &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done

displays=()
for r in "$tmp"/report.*; do
  read -r name display mark <"$r"
  echo "$name on $display, read back: $mark"
  [ "$mark" = "$name" ] || { echo "FAIL: $name shares $display with $mark" >&2; failed=1; }
  displays+=("$display")
done
reports=$(find "$tmp" -name 'report.*' | wc -l)
[ "$reports" -eq "$total" ] || { echo "FAIL: $reports of $total clients reported" >&2; failed=1; }
distinct=$(printf '%s\n' "${displays[@]}" | sort -u | wc -l)
[ "$distinct" -eq "$total" ] || { echo "FAIL: $distinct displays for $total clients" >&2; failed=1; }
# Each stopped its server again.
for d in "${displays[@]}"; do
  if xprop -root -display "$d" >/dev/null 2>&1 && ! grep -qx "$d" < <(printf '%s\n' "${before[@]}"); then
    echo "FAIL: the server of $d is still running" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "$total clients, $distinct displays of their own"
exit "$failed"
