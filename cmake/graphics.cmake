# The renderer, the window/audio/web back ends and the desktop and web entry points.

set(MARKET_FONT_FILE /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf CACHE FILEPATH
    "Rounded bold TrueType font embedded into the build")
set(font_source ${CMAKE_BINARY_DIR}/generated/market_font.cpp)
add_custom_command(
  OUTPUT ${font_source}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${MARKET_FONT_FILE} -DOUTPUT=${font_source} -DNAME=kMarketFont
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/embed_file.cmake
  DEPENDS ${MARKET_FONT_FILE} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/embed_file.cmake
  COMMENT "Embedding the font")

market_library(market_render render)
target_sources(market_render PRIVATE ${font_source})
target_link_libraries(market_render PUBLIC market_platform)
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
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
    -lopenal -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_market_state,_market_folder_ready
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString)
  add_custom_command(TARGET market_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/web -DSITE=${site}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/web_site.cmake
    COMMENT "Assembling the web site")
endif()

# Sound: OpenAL Soft on the desktop, Emscripten's Web Audio OpenAL in the browser.
if(MARKET_DESKTOP OR EMSCRIPTEN)
  market_library(market_backend_openal backend/openal)
  target_link_libraries(market_backend_openal PUBLIC market_platform)
  if(NOT EMSCRIPTEN)
    find_package(OpenAL REQUIRED)
    target_include_directories(market_backend_openal PRIVATE ${OPENAL_INCLUDE_DIR}/..)
    target_link_libraries(market_backend_openal PUBLIC ${OPENAL_LIBRARY})
  endif()
endif()
if(MARKET_DESKTOP)
  target_link_libraries(market PRIVATE market_backend_openal)
endif()
if(EMSCRIPTEN)
  target_link_libraries(market_web PRIVATE market_backend_openal)
endif()

# The renderer's CPU side (font, text layout, what a frame shows) is tested without a GPU.
if(TARGET market_tests)
  target_link_libraries(market_tests PRIVATE market_render)
endif()
