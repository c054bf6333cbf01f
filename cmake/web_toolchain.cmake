# Settings for the web build (emcmake). Emscripten brings its own GLFW, OpenAL and WebGL2; the
# header-only libraries come from the host, and the browser keeps preferences in localStorage, so
# SQLite is not part of this build.
set(MARKET_TESTS OFF CACHE BOOL "Build tests and benchmarks" FORCE)
# Built for size. Emscripten's -Os and -Oz also turn off inlining (INLINING_LIMIT), which leaves
# glm's and the standard library's one-line helpers as calls: building the level took three times
# as long. Clang's own size levels still inline those, for a module nearly as small.
set(MARKET_WEB_OPTIMIZE -Oz CACHE STRING "Optimisation of the Release web build (-O2, -Os, -Oz)")
# Optimised at link time as one program: helpers used across files are inlined or dropped where
# they are called, so the part of the module the first frame waits for is 2.4 KB of brotli
# smaller and the start runs about 100 fewer distinct functions (each compiled at its first call),
# for about 2 s more per link.
set(CMAKE_CXX_FLAGS_RELEASE "${MARKET_WEB_OPTIMIZE} -sINLINING_LIMIT=0 -flto -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "${MARKET_WEB_OPTIMIZE} -sINLINING_LIMIT=0 -flto -DNDEBUG")
add_link_options($<$<CONFIG:Release>:${MARKET_WEB_OPTIMIZE}> $<$<CONFIG:Release>:-flto>)

# The host's /usr/include cannot be searched as a whole (its libc would shadow Emscripten's), so
# only the header-only libraries are linked into a folder of their own.
set(host_include ${CMAKE_BINARY_DIR}/host_include)
file(MAKE_DIRECTORY ${host_include})
foreach(library glm stb nlohmann)
  if(NOT EXISTS ${host_include}/${library})
    file(CREATE_LINK /usr/include/${library} ${host_include}/${library} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${host_include} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_include)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)

# Emscripten cannot catch exceptions unless the module carries their support (larger, slower),
# so the game never relies on catching: without them a throw ends the module at once, and the
# throwing paths of the libraries are left out.
add_compile_options(-fno-exceptions)
add_link_options(-fno-exceptions)

# Routines hand control from one coroutine to the next by symmetric transfer, which the compiler
# turns into tail calls; every current browser runs WebAssembly tail calls.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)

# Every browser with tail calls also has these older features: bulk memory turns memset and
# memcpy into single instructions (a picture's rows are cleared and copied at the start),
# saturating float-to-int conversions need no range checks around them, and sign extension is
# one instruction instead of two shifts.
set(market_wasm_features -mbulk-memory -mnontrapping-fptoint -msign-ext)
add_compile_options(${market_wasm_features})
add_link_options(${market_wasm_features})
