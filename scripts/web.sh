# The web build and its browser test, shared by run.sh and test.sh. Sourced, not run; expects to
# be in the repository root with scripts/common.sh sourced.

MARKET_WEB_DIR=build-web

# Installs the site's build tools (terser and the Closure compiler of the version this Emscripten
# was made with, from web/tools/package.json) next to the build, not in the source tree, and
# prints their node_modules folder; prints nothing when they cannot be installed (offline), and the
# site is built with its script as Emscripten wrote it.
market_web_tools() {
  local dir=$MARKET_WEB_DIR/tools
  mkdir -p "$dir"
  cp web/tools/package.json "$dir/"
  if [[ ! -d $dir/node_modules/terser || ! -d $dir/node_modules/google-closure-compiler ]]; then
    (cd "$dir" && npm install --no-audit --no-fund --silent >&2) ||
      echo "market: the web build's minifiers could not be installed; market.js is left larger" >&2
  fi
  if [[ -d $dir/node_modules ]]; then
    echo "$PWD/$dir/node_modules"
  fi
}

# Builds the site into build-web/site/ (page, market.js, market.wasm, service worker, manifest).
market_web_build() {
  # Debian's emscripten finds its JavaScript helpers (acorn) among Debian's node modules.
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  # Emscripten builds its system libraries on first use into its cache; use a private one when
  # the shared cache is not writable.
  if [[ ! -w /usr/share/emscripten/cache ]]; then
    export EM_CACHE=${EM_CACHE:-$HOME/.cache/emscripten}
  fi
  local tools terser='' closure=''
  tools=$(market_web_tools)
  [[ -n $tools && -d $tools/terser ]] && terser=$tools/terser
  # Closure runs natively or on Java; where neither works, the build goes on without it.
  if [[ -n $tools ]] && "$tools/.bin/google-closure-compiler" --version >/dev/null 2>&1; then
    closure=$tools/.bin/google-closure-compiler
  fi
  # Warnings are errors here as in the native build: the two compilers catch different things.
  emcmake cmake -S . -B "$MARKET_WEB_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARKET_WERROR=ON \
    -DMARKET_TERSER_DIR="$terser" -DMARKET_CLOSURE_COMPILER="$closure" >/dev/null
  ninja -C "$MARKET_WEB_DIR" --quiet market_web
}

# Installs playwright-core next to the build (not in the source tree), in the browser test's
# folder, which it prints.
market_playwright() {
  local dir=$MARKET_WEB_DIR/browser-test
  mkdir -p "$dir"
  cp tests/web/package.json "$dir/"
  if [[ ! -d $dir/node_modules/playwright-core ]]; then
    (cd "$dir" && npm install --no-audit --no-fund --silent >&2)
  fi
  echo "$dir"
}

# Plays the site in Debian's chromium. Prints the figures; fails when the game does not start or
# does not move.
market_browser_test() {
  local dir
  dir=$(market_playwright)
  node tests/web/browser_test.mjs "$MARKET_WEB_DIR/site" "$dir" "$dir/node_modules"
}

# Writes web/first_frame_functions.txt anew from a profile of the built site's start (see
# web/profile_first_frame.mjs), then builds the site again with it.
market_web_first_frame() {
  local dir
  dir=$(market_playwright)
  node web/profile_first_frame.mjs "$MARKET_WEB_DIR" "$(command -v wasm-split)" "$dir/node_modules" \
    web/first_frame_functions.txt
  market_web_build
}
