#!/usr/bin/env bash
# Installs what is missing, builds the game (Release, in build/) and starts it: in a window when
# there is a display and a window build; else, without arguments, builds the web version and
# serves it on 127.0.0.1 (the address is printed); with arguments, the headless game.
# Arguments go to the game, e.g. ./run.sh --seconds 30 --dump run.json
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

market_install "${MARKET_BUILD_PACKAGES[@]}" "${MARKET_WINDOW_PACKAGES[@]}"

market_step "Building (Release, build/)"
desktop=$(market_desktop_flag)
market_configure build -DCMAKE_BUILD_TYPE=Release "$desktop"
ninja -C build --quiet market

has_display() { [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; }

market_step "Starting the game"
if [[ $desktop == *=ON ]] && has_display; then
  exec ./build/market "$@"
fi
if [[ $# -eq 0 ]]; then
  source scripts/web.sh
  market_install "${MARKET_WEB_PACKAGES[@]}"
  market_step "No display: building the web version (build-web/site/)"
  market_web_build
  exec node web/serve.mjs "$MARKET_WEB_DIR/site" "${MARKET_PORT:-8080}"
fi
exec ./build/market --headless "$@"
