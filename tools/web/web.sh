#!/usr/bin/env bash
# What the browser build needs, for ./run web and ./test web (sourced after tools/deps.sh, so
# the plain ./test installs none of it).
SHIELDCLIMB_WEB_PACKAGES=(
  emscripten chromium python3-fonttools libfast-float-dev dpkg-dev tcl
  fonts-dejavu-core fonts-noto-cjk nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libglm-dev libstb-dev
)
SHIELDCLIMB_WEB_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# Debian's emscripten runs on a Node.js that may not be Debian's: it needs Debian's modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

shieldclimb_web_install_deps() {
  SHIELDCLIMB_PACKAGES=("${SHIELDCLIMB_WEB_PACKAGES[@]}")
  shieldclimb_install_deps || return 1
  command -v node >/dev/null && command -v npm >/dev/null || {
    echo "error: the browser test needs node and npm" >&2
    return 1
  }
  if [ ! -d "$SHIELDCLIMB_WEB_ROOT/tests/web/node_modules/playwright-core" ]; then
    (cd "$SHIELDCLIMB_WEB_ROOT/tests/web" && npm ci --no-audit --no-fund --loglevel=error) || return 1
  fi
}

# Builds the libraries (once per version), then the site into build-web/site/.
shieldclimb_web_build() {
  local prefix
  prefix=$("$SHIELDCLIMB_WEB_ROOT/tools/web/build_libs.sh" | tail -1) || return 1
  export SHIELDCLIMB_WEB_PREFIX=$prefix
  cd "$SHIELDCLIMB_WEB_ROOT" || return 1
  if [ ! -f build-web/CMakeCache.txt ] ||
     ! grep -q "^SHIELDCLIMB_WEB_PREFIX:.*=$prefix\$" build-web/CMakeCache.txt; then
    cmake --preset web >/dev/null || return 1
  fi
  cmake --build --preset web -j "$(nproc)"
}
