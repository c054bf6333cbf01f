# Assembles the web site after a build: the style, manifest and icon beside market.js,
# market.wasm and the painted PNG icons, then the page, its script and the service worker
# stamped with the build: a fingerprint of every other file and of their own sources, so a
# change to any file the worker caches reaches offline players too. The page asks for the
# game's files by that build, and knows the module's size for its progress bar.
# Usage: cmake -DSOURCE=<web folder> -DSITE=<output folder> -P web_site.cmake
set(stamped index.html page.js sw.js)
foreach(file page.css manifest.webmanifest icon.svg)
  configure_file(${SOURCE}/${file} ${SITE}/${file} COPYONLY)
endforeach()
file(GLOB files ${SITE}/*)
# The stamped files and the host's headers are made here; the compressed copies from the site
# after.
list(FILTER files EXCLUDE REGEX "/(index\\.html|page\\.js|sw\\.js|_headers)$|\\.(br|gz)$")
list(SORT files)
list(TRANSFORM stamped PREPEND ${SOURCE}/ OUTPUT_VARIABLE stamped_sources)
set(hashes)
foreach(file IN LISTS files stamped_sources)
  file(SHA256 ${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 buildId "${hashes}")
string(SUBSTRING ${buildId} 0 12 MARKET_BUILD_ID)
file(SIZE ${SITE}/market.wasm MARKET_WASM_BYTES)
foreach(file IN LISTS stamped)
  configure_file(${SOURCE}/${file} ${SITE}/${file} @ONLY)
endforeach()

# The page's preloads again as a Link header on the page itself, in the _headers file static
# hosts read: the browser asks for the module as soon as the page's answer comes in, before it
# has parsed the page (on the slow phone profile, 65 ms sooner).
file(READ ${SITE}/index.html page)
string(REGEX MATCHALL "<link rel=\"preload\" [^>]*>" preloads "${page}")
set(links "")
foreach(tag IN LISTS preloads)
  string(REGEX REPLACE ".* href=\"([^\"]+)\" as=\"([a-z]+)\".*" "<\\1>; rel=preload; as=\\2" link
         "${tag}")
  if(tag MATCHES " crossorigin")
    string(APPEND link "; crossorigin")
  endif()
  if(links)
    string(APPEND links ", ")
  endif()
  string(APPEND links "${link}")
endforeach()
file(WRITE ${SITE}/_headers "/\n  Link: ${links}\n/index.html\n  Link: ${links}\n")
