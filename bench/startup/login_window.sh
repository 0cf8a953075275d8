#!/usr/bin/env bash
# Start-up time of KSB: from starting the process to the first map of its login window
# ("Inloggen") on an X display, against the bare Qt program bench/startup/ksb_startup_reference
# (a main window, then a window "Inloggen") started the same way. Goal: KSB at most 1.5
# times the reference. The two start in turns (the order alternating), each pair gives
# one ratio; the script prints min/median/max of the ratio with the goal, the median of
# each side, and the median time of each start-up step KSB logs (milliseconds since
# main; "before main" is the loading of the program and its libraries).
#
# Both programs are timed alike: one watcher (bench/startup/ksb_map_watch) stays
# connected to the display and notes the moment the window is mapped, so no client
# connects and disconnects while a program starts. The X server runs with -noreset, so
# it never resets between starts; by default it is started once for the whole run, with
# --display-per-pair a fresh one is started for every pair (the script says which).
#
# Runs on a virtual display (Xvfb, a free display number it picks itself) with a
# stand-in started once on loopback and a throw-away demo folder; the user's own
# settings are not touched. Release build.
#
# Usage: bench/startup/login_window.sh [--display-per-pair] [BUILD_DIR] [PAIRS]
#   BUILD_DIR  default build/release, built first; PAIRS default 20
# Needs xvfb and x11-utils (installed when missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
per_pair=0
if [ "${1:-}" = "--display-per-pair" ]; then per_pair=1; shift; fi
# A relative build folder counts from where the script was started.
build=$(realpath -m "${1:-$root/build/release}")
pairs=${2:-20}
goal=1.5

if [ -z "${1:-}" ]; then
  cmake --preset release -S "$root" -B "$build" >/dev/null
  cmake --build "$build" --target KSB qvstandin ksb_startup_reference ksb_map_watch -j "$(nproc)"
fi
if ! command -v Xvfb >/dev/null || ! command -v xwininfo >/dev/null; then
  sudo_=""; [ "$(id -u)" = 0 ] || sudo_=sudo
  $sudo_ apt-get install -y -qq xvfb x11-utils >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ksb-startup.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits (up to 20 s) until the test succeeds; false when it never did.
wait_for() {
  local tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -lt 2000 ] || return 1
    sleep 0.01
  done
}

# Starts Xvfb (it picks a free display number itself and writes it once it accepts
# connections) and the map watcher on it; sets display, xvfb and watcher.
start_display() {
  : > "$work/display"
  Xvfb -noreset -displayfd 3 -screen 0 1600x1000x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!; pids+=($xvfb)
  has_number() { [ -n "$(tr -d '[:space:]' < "$work/display")" ]; }
  wait_for has_number || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
  display=:$(tr -d '[:space:]' < "$work/display")
  answers() { DISPLAY=$display xwininfo -root >/dev/null 2>&1; }
  wait_for answers || { echo "display $display does not answer" >&2; exit 1; }
  : > "$work/maps"
  DISPLAY=$display "$build/bench/startup/ksb_map_watch" Inloggen > "$work/maps" 2>"$work/watch.log" &
  watcher=$!; pids+=($watcher)
  watching() { grep -q '^ready' "$work/maps"; }
  wait_for watching || { echo "the map watcher did not start: $(cat "$work/watch.log")" >&2; exit 1; }
}

stop_display() {
  kill "$watcher" "$xvfb" 2>/dev/null || true
  wait "$watcher" "$xvfb" 2>/dev/null || true
}

start_display

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
ports=(); p=62350
while [ ${#ports[@]} -lt 4 ]; do port_free "$p" && ports+=("$p"); p=$((p + 1)); done
"$build/standin/qvstandin" --data "$work/standin.db" --demo --auth-port "${ports[0]}" --app-port "${ports[1]}" \
  --http-port "${ports[2]}" --update-port "${ports[3]}" > "$work/standin.log" 2>&1 & pids+=($!)
standin=$!
listening() { ! port_free "${ports[0]}" && ! port_free "${ports[1]}"; }
wait_for listening || { echo "the stand-in did not start: $(tail -5 "$work/standin.log")" >&2; exit 1; }
mkdir -p "$work/program" "$work/data/Par"
printf '%s\n' "$work/data" > "$work/program/Local.Par"
printf 'Demo server;127.0.0.1;%s\r\n' "${ports[0]}" > "$work/data/Par/Servers.par"

# Starts a program and waits until the watcher saw its window "Inloggen" mapped; prints
# the microseconds from the start to that map and the start's wall-clock nanoseconds.
# Its log (start-up steps) goes to $work/last.log.
start_once() {
  local start end pid maps
  maps=$(grep -c '^map ' "$work/maps" || true)
  start=$(date +%s%N)
  (cd "$work/program" && DISPLAY=$display QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="ksb.startup.info=true" exec "$@") \
    >"$work/last.log" 2>&1 &
  pid=$!
  until [ "$(grep -c '^map ' "$work/maps" || true)" -gt "$maps" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      kill -0 "$standin" 2>/dev/null || { echo "the stand-in ended: $(tail -5 "$work/standin.log")" >&2; exit 1; }
      echo "$1 ended before its login window showed: $(tail -5 "$work/last.log")" >&2
      exit 1
    fi
    sleep 0.002
  done
  end=$(grep '^map ' "$work/maps" | tail -1 | cut -d' ' -f2)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  # Gone from the display before the next start.
  gone() { [ "$(grep -c '^unmap ' "$work/maps" || true)" -gt "$maps" ]; }
  wait_for gone || true
  echo "$(((end - start) / 1000)) $start"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ksb=()
ref=()
ratios=()
: > "$work/steps"
# One pair of each to warm the caches, not counted.
start_once "$build/src/app/KSB" >/dev/null
start_once "$build/bench/startup/ksb_startup_reference" >/dev/null
for pair in $(seq "$pairs"); do
  if [ "$per_pair" = 1 ] && [ "$pair" -gt 1 ]; then stop_display; start_display; fi
  if [ $((pair % 2)) = 1 ]; then
    kout=$(start_once "$build/src/app/KSB"); cp "$work/last.log" "$work/ksb.log"
    rout=$(start_once "$build/bench/startup/ksb_startup_reference")
  else
    rout=$(start_once "$build/bench/startup/ksb_startup_reference")
    kout=$(start_once "$build/src/app/KSB"); cp "$work/last.log" "$work/ksb.log"
  fi
  read -r k kstart <<< "$kout"
  read -r r _ <<< "$rout"
  ksb+=("$k"); ref+=("$r")
  ratios+=("$(awk -v k="$k" -v r="$r" 'BEGIN { printf "%.4f", k / r }')")
  # The steps of this start: the time before main from the wall clock at its entry.
  awk -v start="$kstart" '
    /main entered at/ { split($NF, t, "."); printf "before main %.2f\n", (t[1] * 1e9 + t[2] - start) / 1e6 }
    /ksb.startup: .*: [0-9.]+ ms/ { sub(/.*ksb.startup: /, ""); sub(/ ms$/, ""); n = split($0, p, ": "); print p[1], p[2] }
  ' "$work/ksb.log" >> "$work/steps"
done

if [ "$per_pair" = 1 ]; then
  echo "display: a fresh Xvfb (-noreset) for every pair"
else
  echo "display: one Xvfb (-noreset) for the whole run"
fi
ms() { awk '{ printf "%.1f", $1 / 1000 }'; }
echo "KSB start to login window, ms:       $(printf '%s\n' "${ksb[@]}" | awk '{ printf "%.1f ", $1 / 1000 }')"
echo "reference start to login window, ms: $(printf '%s\n' "${ref[@]}" | awk '{ printf "%.1f ", $1 / 1000 }')"
echo "medians over $pairs pairs: KSB $(printf '%s\n' "${ksb[@]}" | median | ms) ms, reference $(printf '%s\n' "${ref[@]}" | median | ms) ms"
echo "KSB start-up steps (median ms since main; before main: from the start):"
for step in "before main" "application" "record classes and font" "data module" "main window built" \
            "wait and calculator windows" "main window shown" "login window shown"; do
  v=$(awk -v s="$step" 'substr($0, 1, length(s) + 1) == s " " { print $NF }' "$work/steps" | median)
  printf '  %-28s %s\n' "$step" "$v"
done
sorted=($(printf '%s\n' "${ratios[@]}" | sort -g))
med=$(printf '%s\n' "${ratios[@]}" | median)
verdict=$(awk -v m="$med" -v g="$goal" 'BEGIN { print (m <= g ? "met" : "NOT MET") }')
printf 'ratio KSB start to login window / reference: min %.3f median %.3f max %.3f (goal <= %.2f, %s) over %d pairs\n' \
  "${sorted[0]}" "$med" "${sorted[-1]}" "$goal" "$verdict" "$pairs"
