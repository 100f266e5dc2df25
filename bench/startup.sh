#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pecunette — apprendre à remplir un chèque.
# Start-up of the real window against a bare Qt Widgets window showing a
# 640×480 picture (bench/startup_baseline), under Xvfb and on the offscreen
# platform: time to the first frame, peak memory at it, resident memory once
# idle after it. Runs of the two alternate; medians of each, and their ratios.
#   bench/startup.sh [runs, default 15] [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=${2:-build}
pecunette=$build/src/app/pecunette
baseline=$build/bench/startup_baseline
bench=$build/bench/startup_bench
for program in "$pecunette" "$baseline" "$bench"; do
  [ -x "$program" ] || { echo "$program manque : cmake --build $build --target pecunette startup_baseline startup_bench"; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run manque : apt-get install xvfb xauth"; exit 1; }

# How a program lies in the page cache changes its start by up to a
# megabyte and a few milliseconds: as the linker wrote it, or in whatever
# pieces its first start faulted in. Both are written out, dropped, and read
# back whole from the disk, the same way each time.
for program in "$pecunette" "$baseline"; do
  sync "$program"
  dd if="$program" iflag=nocache count=0 status=none
  cat "$program" >/dev/null
done

work=$(mktemp -d)
# A session's runtime folder (the window's lock and socket) is a tmpfs of
# the login manager's; one on the disk would time its syncs instead.
runtime=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work" "$runtime"' EXIT
# Nobody's settings, journal or kept histories: the window of a first start.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$runtime
chmod 700 "$work" "$runtime"
# Idle memory is read this long after the first frame, once the work the
# program defers past it (the journal, kept histories) is done.
idle_ms=500
run() {
  "$bench" "$runs" "$idle_ms" -- "$pecunette" -- "$baseline" "$build/bench/startup_baseline.png"
}

printf 'pecunette against a bare Qt window with a 640x480 picture, %d runs of each, medians\n' "$runs"
echo "Xvfb (xcb):"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f run); $(declare -p runs idle_ms bench pecunette baseline build); run"
echo "offscreen:"
QT_QPA_PLATFORM=offscreen run
