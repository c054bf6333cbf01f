# Assembles the web site after a build: the page, manifest and icon beside market.js and
# market.wasm, and the service worker stamped with a fingerprint of this build.
# Usage: cmake -DSOURCE=<web folder> -DSITE=<output folder> -P web_site.cmake
foreach(file index.html manifest.webmanifest icon.svg)
  configure_file(${SOURCE}/${file} ${SITE}/${file} COPYONLY)
endforeach()
file(SHA256 ${SITE}/market.wasm wasmHash)
file(SHA256 ${SITE}/market.js jsHash)
string(SHA256 buildId "${wasmHash}${jsHash}")
string(SUBSTRING ${buildId} 0 12 MARKET_BUILD_ID)
configure_file(${SOURCE}/sw.js ${SITE}/sw.js @ONLY)
