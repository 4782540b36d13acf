# Sourced by the editor benchmark scripts: sets root and build, and
# build_editor_bench TARGET... builds those targets in release mode.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${TABULO_BENCH_BUILD_DIR:-$root/build-bench-editor}
build_editor_bench() {
  local launcher=()
  command -v ccache >/dev/null && launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=1;ccache")
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABULO_BUILD_BENCH=ON -DTABULO_BUILD_GUI=ON \
    "${launcher[@]}" >/dev/null
  cmake --build "$build" --target "$@" -j"$(nproc)"
}
