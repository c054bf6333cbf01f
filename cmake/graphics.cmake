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
