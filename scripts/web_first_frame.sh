#!/usr/bin/env bash
# Refreshes the list of functions the web build keeps for its first frame
# (web/first_frame_functions.txt) from a profile of a first visit's start, and builds the site
# with it. Run it when the game's start changes: the page logs "The game called function N of its
# deferred part before that part was in" when the list lacks something the start runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
source scripts/web.sh
market_web_build
market_web_first_frame
