#!/usr/bin/env bash
# ./test web: builds the browser build and plays it in Debian's Chromium (tests/web).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/deps.sh
source tools/web/web.sh
shieldclimb_web_install_deps
shieldclimb_web_build
node tests/web/browser_test.mjs --site build-web/site
