# The renderer, the window/audio/web back ends and the desktop and web entry points.

# Build tools run on the build machine: natively, or under node in the web build, where CMake puts
# the emulator in front of a tool named as a custom command's COMMAND.
function(market_build_tool target)
  if(EMSCRIPTEN)
    # Compiled synchronously, the module is read from disk: asynchronously, this Emscripten hands
    # its path to fetch(), which node has but which takes only URLs.
    target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                                          -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
    # emcmake's emulator carries a flag that current node refuses; the tools need none.
    list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 node)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${node})
  endif()
endfunction()

set(MARKET_FONT_FILE /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf CACHE FILEPATH
    "Rounded bold TrueType font embedded into the build")
set(font_source ${CMAKE_BINARY_DIR}/generated/market_font.cpp)
add_custom_command(
  OUTPUT ${font_source}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${MARKET_FONT_FILE} -DOUTPUT=${font_source} -DNAME=kMarketFont
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/embed_file.cmake
  DEPENDS ${MARKET_FONT_FILE} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/embed_file.cmake
  COMMENT "Embedding the font")

# The font atlas is baked at build time and compiled in as tables, so a start neither parses the
# font nor computes distance fields. The TrueType font and stb_truetype live in market_font_bake,
# which only the baker and the tests link; the game's executables carry neither.
add_library(market_font STATIC render/font.cpp)
target_include_directories(market_font PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(market_font PUBLIC market_platform)
add_library(market_font_bake STATIC render/font_bake.cpp ${font_source})
target_link_libraries(market_font_bake PUBLIC market_font)

add_executable(market_font_baker tools/font_baker.cpp)
target_link_libraries(market_font_baker PRIVATE market_font_bake)
market_build_tool(market_font_baker)
set(baked_font_source ${CMAKE_BINARY_DIR}/generated/baked_font.cpp)
add_custom_command(
  OUTPUT ${baked_font_source}
  COMMAND market_font_baker ${baked_font_source}
  DEPENDS market_font_baker
  COMMENT "Baking the font atlas")

# The app icon, painted in code for the web site's PNG icons.
add_library(market_app_icon STATIC tools/app_icon.cpp)
target_include_directories(market_app_icon PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(market_app_icon PUBLIC market_platform)

market_library(market_render render)
market_drop_sources(market_render "/render/font(_bake)?\\.cpp$")
target_sources(market_render PRIVATE ${baked_font_source})
target_link_libraries(market_render PUBLIC market_font)
if(NOT EMSCRIPTEN)
  find_library(GLESV2_LIBRARY NAMES GLESv2 REQUIRED)
  target_link_libraries(market_render PUBLIC ${GLESV2_LIBRARY})
endif()

if(MARKET_DESKTOP)
  market_library(market_backend_glfw backend/glfw)
  target_link_libraries(market_backend_glfw PUBLIC market_platform glfw)
endif()

if(MARKET_DESKTOP)
  target_sources(market PRIVATE app/desktop/windowed.cpp)
  target_link_libraries(market PRIVATE market_render market_backend_glfw)
endif()

if(EMSCRIPTEN)
  market_library(market_backend_web backend/web)
  target_link_libraries(market_backend_web PUBLIC market_platform)
  # The session keeps the browser's preferences in localStorage.
  target_link_libraries(market_app PUBLIC market_backend_web)

  set(site ${CMAKE_BINARY_DIR}/site)
  add_executable(market_web app/web/web_main.cpp)
  target_link_libraries(market_web PRIVATE market_app market_render)
  set_target_properties(market_web PROPERTIES OUTPUT_NAME market SUFFIX .js
                                              RUNTIME_OUTPUT_DIRECTORY ${site})
  target_link_options(market_web PRIVATE
    # WebGL 2 as it is: the renderer draws from buffers only, so the runtime's emulation of
    # client-side arrays and mapped buffers, and its check in every draw call, are left out.
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_market_state,_market_folder_ready,_market_recording,_market_release_pointer
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    # Only the page's own Module fields are read at the start, so Closure drops the handling of
    # the others; every browser with tail calls has TextDecoder; the renderer never asks for GL
    # errors, so the runtime need not record them. Nor does it ask for version strings or
    # extensions, and the page makes the context itself: the runtime's rewriting of those strings,
    # its enabling of extensions and its workaround for an old Safari's context creation go.
    -sINCOMING_MODULE_JS_API=[canvas,print,printErr,onRuntimeInitialized,instantiateWasm]
    -sTEXTDECODER=2 -sGL_TRACK_ERRORS=0
    -sGL_EMULATE_GLES_VERSION_STRING_FORMAT=0 -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
    -sGL_WORKAROUND_SAFARI_GETCONTEXT_BUG=0
    --extern-pre-js=${CMAKE_CURRENT_SOURCE_DIR}/web/eager_compile.js
    # The functions' names beside the module, not in it: the split below finds by them the
    # functions the first frame runs.
    --emit-symbol-map
    # The size passes again until they find nothing more: 1.4 KiB of brotli for about 15 s of link.
    $<$<CONFIG:Release>:-sBINARYEN_EXTRA_PASSES=--converge>)

  # The PNG icons phones install the game with (Android's launcher sizes, iOS's touch icon).
  add_executable(market_icon_painter tools/icon_painter.cpp)
  target_link_libraries(market_icon_painter PRIVATE market_app_icon market_render)
  market_build_tool(market_icon_painter)
  # They are packed after painting: the painter's PNG compressor is a simple one.
  set(icons ${site}/icon-192.png ${site}/icon-512.png ${site}/apple-touch-icon.png)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 node)
  add_custom_command(
    OUTPUT ${icons}
    COMMAND market_icon_painter 192 ${site}/icon-192.png 512 ${site}/icon-512.png
            180 ${site}/apple-touch-icon.png
    COMMAND ${node} ${CMAKE_CURRENT_SOURCE_DIR}/web/pack_png.mjs ${icons}
    DEPENDS market_icon_painter ${CMAKE_CURRENT_SOURCE_DIR}/web/pack_png.mjs
    COMMENT "Painting the app icons")
  add_custom_target(market_web_icons DEPENDS ${icons})
  add_dependencies(market_web market_web_icons)

  # Emscripten's script through the Closure compiler when it is installed: it drops the runtime's
  # unused parts as well as minifying (a third of the script's bytes).
  set(MARKET_CLOSURE_COMPILER "" CACHE FILEPATH
      "google-closure-compiler (node_modules/.bin); empty leaves market.js to terser alone")
  if(MARKET_CLOSURE_COMPILER)
    target_link_options(market_web PRIVATE --closure 1
      "--closure-args=--externs=${CMAKE_CURRENT_SOURCE_DIR}/web/closure_externs.js")
    set_property(TARGET market_web PROPERTY RULE_LAUNCH_LINK
                 "${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${MARKET_CLOSURE_COMPILER}")
  endif()

  # After the link: the module's data joined into one segment, the script minified (when the
  # build tools are installed), the site assembled and stamped, the page's script minified, and
  # every file of it compressed for the server.
  set(MARKET_TERSER_DIR "" CACHE PATH
      "terser's folder (node_modules/terser); empty leaves market.js as Emscripten wrote it")
  set(minify_js)
  set(minify_page)
  if(MARKET_TERSER_DIR)
    set(minify ${node} ${CMAKE_CURRENT_SOURCE_DIR}/web/minify_js.mjs)
    set(minify_js COMMAND ${minify} ${site}/market.js ${MARKET_TERSER_DIR})
    # The page's script once stamped: it is on the way to the first frame, and half its bytes
    # are comments.
    set(minify_page COMMAND ${minify} ${site}/page.js ${MARKET_TERSER_DIR})
  endif()
  # The module is split in two (web/split_module.mjs); the whole one and its symbol map stay
  # in the build folder, where scripts/web_first_frame.sh profiles a start to list the functions
  # kept.
  find_program(MARKET_WASM_SPLIT wasm-split REQUIRED)
  set(kept_functions ${CMAKE_CURRENT_SOURCE_DIR}/web/first_frame_functions.txt)
  add_custom_command(TARGET market_web POST_BUILD
    COMMAND ${node} ${CMAKE_CURRENT_SOURCE_DIR}/web/join_data.mjs ${site}/market.wasm
    COMMAND ${CMAKE_COMMAND} -E rename ${site}/market.js.symbols ${CMAKE_BINARY_DIR}/market.symbols
    COMMAND ${CMAKE_COMMAND} -E copy ${site}/market.wasm ${CMAKE_BINARY_DIR}/market.whole.wasm
    COMMAND ${node} ${CMAKE_CURRENT_SOURCE_DIR}/web/split_module.mjs ${site}/market.wasm
            ${CMAKE_BINARY_DIR}/market.symbols ${kept_functions} ${MARKET_WASM_SPLIT}
            -mtail-call ${market_wasm_features}
    ${minify_js}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/web -DSITE=${site}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_site.cmake
    ${minify_page}
    COMMAND ${node} ${CMAKE_CURRENT_SOURCE_DIR}/web/precompress.mjs ${site}
    COMMENT "Assembling the web site")
  # The site is assembled when the game links, so the page, the service worker and the icons are
  # inputs of that link: a change to them alone would otherwise leave the old files in the site
  # and in players' offline caches.
  set(site_sources index.html page.js page.css manifest.webmanifest icon.svg sw.js minify_js.mjs
                   join_data.mjs precompress.mjs closure_externs.js eager_compile.js
                   split_module.mjs wasm_split.mjs first_frame_functions.txt)
  list(TRANSFORM site_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/web/)
  set_property(TARGET market_web APPEND PROPERTY LINK_DEPENDS ${site_sources}
               ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_site.cmake ${icons})
endif()

# Sound: OpenAL Soft on the desktop; the browser's Web Audio is part of backend/web.
if(MARKET_DESKTOP)
  market_library(market_backend_openal backend/openal)
  target_link_libraries(market_backend_openal PUBLIC market_platform)
  find_package(OpenAL REQUIRED)
  target_include_directories(market_backend_openal PRIVATE ${OPENAL_INCLUDE_DIR}/..)
  target_link_libraries(market_backend_openal PUBLIC ${OPENAL_LIBRARY})
endif()
if(MARKET_DESKTOP)
  target_link_libraries(market PRIVATE market_backend_openal)
endif()

# The renderer's CPU side (font, text layout, what a frame shows) is tested without a GPU; the
# tests bake the font themselves to check the baked tables against.
if(TARGET market_tests)
  target_link_libraries(market_tests PRIVATE market_render market_font_bake market_app_icon)
endif()
if(TARGET market_bench)
  target_link_libraries(market_bench PRIVATE market_render market_font_bake)
endif()

# The window's drawing path, through a screenshot on a virtual display where one is installed.
if(MARKET_DESKTOP AND MARKET_TESTS)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME market_screenshot
             COMMAND ${CMAKE_COMMAND} -DMARKET=$<TARGET_FILE:market> -DXVFB_RUN=${XVFB_RUN}
                     -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/screenshot_test
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/render/screenshot_test.cmake)
    # The graphics driver's own allocations are not the game's to free.
    set_tests_properties(market_screenshot PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
