#!/usr/bin/env bash
# Start-up time of KSB: from starting the process to the login window ("Inloggen") shown
# on an X display, median of 10 starts, release build. Runs on a virtual display (Xvfb)
# with a stand-in started once on loopback and a throw-away demo folder; the user's own
# settings are not touched.
#
# Usage: bench/startup/login_window.sh [BUILD_DIR]   (default build/release, built first)
# Needs xvfb and x11-utils (installed when missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# A relative build folder counts from where the script was started.
build=$(realpath -m "${1:-$root/build/release}")
runs=10

if [ -z "${1:-}" ]; then
  cmake --preset release -S "$root" -B "$build" >/dev/null
  cmake --build "$build" --target KSB qvstandin -j "$(nproc)"
fi
if ! command -v Xvfb >/dev/null || ! command -v xwininfo >/dev/null; then
  sudo_=""; [ "$(id -u)" = 0 ] || sudo_=sudo
  $sudo_ apt-get install -y -qq xvfb x11-utils >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ksb-startup.XXXXXX")
display=:$((500 + RANDOM % 400))
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 & pids+=($!)
port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
ports=(); p=62350
while [ ${#ports[@]} -lt 4 ]; do port_free "$p" && ports+=("$p"); p=$((p + 1)); done
"$build/standin/qvstandin" --data "$work/standin.db" --demo --auth-port "${ports[0]}" --app-port "${ports[1]}" \
  --http-port "${ports[2]}" --update-port "${ports[3]}" > "$work/standin.log" 2>&1 & pids+=($!)
mkdir -p "$work/program" "$work/data/Par"
printf '%s\n' "$work/data" > "$work/program/Local.Par"
printf 'Demo server;127.0.0.1;%s\r\n' "${ports[0]}" > "$work/data/Par/Servers.par"
sleep 0.5

times=()
for run in $(seq "$runs"); do
  start=$(date +%s%N)
  (cd "$work/program" && DISPLAY=$display QT_QPA_PLATFORM=xcb exec "$build/src/app/KSB") >/dev/null 2>&1 &
  ksb=$!
  until DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -q '"Inloggen"'; do
    kill -0 "$ksb" 2>/dev/null || { echo "KSB ended before its login window showed" >&2; exit 1; }
    sleep 0.005
  done
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
  kill "$ksb"; wait "$ksb" 2>/dev/null || true
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=$(((sorted[4] + sorted[5]) / 2))
echo "start to login window, ms: ${times[*]}"
echo "median of $runs starts: $median ms"
