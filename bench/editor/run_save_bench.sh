#!/usr/bin/env bash
# Builds the benchmarks in release mode and saves a 100 MB and a 1 GB
# Shift-JIS document from the main window, and runs the first find of a
# pattern across lines over it: time and peak resident size, each beside the
# way it was done with the whole text joined first. The files are the ones
# run_editor_bench.sh generates (made here when missing).
set -euo pipefail
source "$(dirname "$0")/editor_bench_build.sh"
build_editor_bench editor_load_bench editor_save_bench
mkdir -p "$root/bench/out"
cd "$root/bench/out"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for mb in 100 1024; do
  file=editor_load_bench_${mb}mb.txt
  [ -f "$file" ] || QT_QPA_PLATFORM=offscreen TABULO_HOME=$(mktemp -d) "$build/bench/editor/editor_load_bench" --mb "$mb" >/dev/null
  for step in save save-rows save-joined find find-joined; do
    QT_QPA_PLATFORM=offscreen TABULO_HOME=$(mktemp -d) "$build/bench/editor/editor_save_bench" --step "$step" "$file"
  done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
