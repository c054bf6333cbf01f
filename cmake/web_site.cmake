# Assembles the web site after a build: the page, manifest and icon beside market.js,
# market.wasm and the painted PNG icons, and the service worker stamped with a fingerprint of
# every other file in the site, so a change to any file it caches reaches offline players too.
# Usage: cmake -DSOURCE=<web folder> -DSITE=<output folder> -P web_site.cmake
foreach(file index.html page.js page.css manifest.webmanifest icon.svg)
  configure_file(${SOURCE}/${file} ${SITE}/${file} COPYONLY)
endforeach()
file(GLOB files ${SITE}/*)
list(SORT files)
list(REMOVE_ITEM files ${SITE}/sw.js)
set(hashes)
foreach(file IN LISTS files)
  file(SHA256 ${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 buildId "${hashes}")
string(SUBSTRING ${buildId} 0 12 MARKET_BUILD_ID)
configure_file(${SOURCE}/sw.js ${SITE}/sw.js @ONLY)
