#!/usr/bin/env bash
# Prints the shell's figures side by side: exec -> first paint and resident
# memory for the program and for a bare GTK + WebKitGTK baseline, Brotli
# decode throughput and the time to serve the largest asset, and the stripped
# program's size with and without the asset table.
#   bench/startup/run.sh [build folder]      (default: build/)
# Needs a display; without one it runs itself under Xvfb. The program must
# not be running already for this user (its single-instance slot).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${KAV_BENCH_RUNS:-5}

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$build"
fi

cmake --build "$build" -j "${KAV_JOBS:-4}" --target kavelund-desktop kavelund-desktop-without-assets \
  webview_baseline first_paint_probe asset_decode_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Stripped copies, run from a folder with no server files beside them, with
# their own home, so the local server is not started and no user data is used.
cp "$build/kavelund-desktop" "$work/kavelund-desktop"
cp "$build/src/kavelund-desktop-without-assets" "$work/without-assets"
strip "$work/kavelund-desktop" "$work/without-assets"
mkdir -p "$work/home/run" && chmod 700 "$work/home/run"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache" \
  XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/home/run"

probe="$build/bench/startup/first_paint_probe"
ours_paint=() ours_rss=() base_paint=() base_rss=()
for ((i = 0; i < runs; i++)); do
  read -r p r < <("$probe" "ORVIK AI Rodozererazu" 2000 "$work/kavelund-desktop" | sed 's/first_paint_ms=//; s/rss_kib=//')
  ours_paint+=("$p") ours_rss+=("$r")
  read -r p r < <("$probe" "webview baseline" 2000 "$build/bench/startup/webview_baseline" | sed 's/first_paint_ms=//; s/rss_kib=//')
  base_paint+=("$p") base_rss+=("$r")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

op=$(median "${ours_paint[@]}") bp=$(median "${base_paint[@]}")
orss=$(median "${ours_rss[@]}") brss=$(median "${base_rss[@]}")
size_with=$(stat -c %s "$work/kavelund-desktop") size_without=$(stat -c %s "$work/without-assets")

echo "== start-up (median of $runs runs; exec -> first painted content) =="
printf '  %-28s %10s ms   baseline %10s ms   ratio %s (goal <= 1.15)\n' "first paint" "$op" "$bp" \
  "$(awk -v a="$op" -v b="$bp" 'BEGIN {printf "%.2f", a / b}')"
printf '  %-28s %10s KiB  baseline %10s KiB  ratio %s (goal <= 1.20)\n' "resident memory after load" "$orss" "$brss" \
  "$(awk -v a="$orss" -v b="$brss" 'BEGIN {printf "%.2f", a / b}')"
echo "  (memory: the program and its web view processes, 2 s after first paint)"
echo "== embedded assets =="
"$build/bench/assets/asset_decode_bench" | sed 's/^/  /'
echo "  goals: decode >= 150 MB/s, serve largest <= 10 ms"
echo "== stripped program size =="
printf '  with assets    %12d bytes\n  without assets %12d bytes\n  asset table    %12d bytes\n' \
  "$size_with" "$size_without" $((size_with - size_without))
