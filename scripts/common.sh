# shellcheck shell=bash
# Shared by run.sh and test.sh: installing what is missing and building a tree.
# Sourced, not run; expects to be in the repository root.

# Debian packages, by what needs them. An entry "package:command" also counts as installed when
# the command is on PATH (npm, for one, often comes bundled with nodejs).
# shellcheck disable=SC2034  # the lists are read by the scripts that source this file
MARKET_BUILD_PACKAGES=(g++ cmake ninja-build libgtest-dev libbenchmark-dev libsqlite3-dev
  nlohmann-json3-dev libglm-dev libstb-dev)
MARKET_WINDOW_PACKAGES=(libglfw3-dev libopenal-dev libgles-dev fonts-comfortaa)
MARKET_WEB_PACKAGES=(emscripten chromium nodejs npm:npm)
MARKET_HEADLESS_DISPLAY_PACKAGES=(xvfb xauth)

market_step() { printf '\n== %s\n' "$*"; }

# Prints the packages of the given entries that are not installed.
market_missing_packages() {
  local entry
  for entry in "$@"; do
    dpkg -s "${entry%%:*}" >/dev/null 2>&1 && continue
    [[ $entry == *:* ]] && command -v "${entry#*:}" >/dev/null 2>&1 && continue
    echo "${entry%%:*}"
  done
}

# Installs what is missing; does nothing (and no apt-get update) when all is there.
market_install() {
  local missing
  missing=$(market_missing_packages "$@" | tr '\n' ' ')
  [[ -z ${missing// /} ]] && return 0
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  echo "Installing: $missing"
  "${sudo[@]}" apt-get update -qq
  # shellcheck disable=SC2086  # one word per package
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    $missing >/dev/null
}

# Runs a command with a display: the real one, else a virtual X server, so window and GPU tests
# run on machines without a screen.
market_with_display() {
  if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]] || ! command -v xvfb-run >/dev/null; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
}

# The window front end is built when its sources are in the tree.
market_desktop_flag() {
  if [[ -d app/desktop ]]; then echo -DMARKET_DESKTOP=ON; else echo -DMARKET_DESKTOP=OFF; fi
}

# market_configure DIR [cmake options...]: configures one tree, quietly.
market_configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

# market_build DIR [cmake options...]: configures and builds everything in one tree.
market_build() {
  market_configure "$@"
  ninja -C "$1" --quiet
}
