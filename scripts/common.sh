# Shared by ./run and ./test: install what is missing, then configure and build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${KIVORA_BUILD_DIR:-$root/build}"

# ./test sets this to --tests for the packages only the tests need.
kivora_deps_for="${kivora_deps_for:-}"

kivora_build() {
  "$root/scripts/install-deps" $kivora_deps_for
  local jobs
  jobs="${KIVORA_JOBS:-$(nproc 2>/dev/null || echo 2)}"
  # Arguments given (as CI gives -DKIVORA_WERROR=ON) apply to a folder configured before, too.
  if [ ! -f "$build_dir/build.ninja" ] || [ -n "${KIVORA_CMAKE_ARGS:-}" ]; then
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KIVORA_CMAKE_ARGS:-} >/dev/null
  fi
  cmake --build "$build_dir" -j "$jobs" "$@"
}
