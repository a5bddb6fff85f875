#!/usr/bin/env bash
# ./run web [--host] [--port N]: builds the browser build and serves it on 127.0.0.1 (with
# --host on every address of this machine, to play it on a phone on the same network).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/deps.sh
source tools/web/web.sh
host=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
  case $1 in
    --host) host=0.0.0.0 ;;
    --port) port=$2; shift ;;
    *) echo "usage: ./run web [--host] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
shieldclimb_web_install_deps
shieldclimb_web_build
exec node tools/web/serve.mjs --dir build-web/site --host "$host" --port "$port"
