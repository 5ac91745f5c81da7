# The browser build: the same modules as the desktop's, behind the page's own entry point.
# scripts/web-build configures it with emcmake and the libraries' web prefix.
set(ISLE_WEB_OUT "${CMAKE_BINARY_DIR}/web" CACHE PATH "Where the page, the script, the wasm and the data go")
set(isle_web_font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")

add_executable(isle-rush-web ${CMAKE_SOURCE_DIR}/web/WebMain.cpp)
target_link_libraries(isle-rush-web PRIVATE isle_app isle_warnings)
set_target_properties(isle-rush-web PROPERTIES OUTPUT_NAME isle-rush SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${ISLE_WEB_OUT})
target_link_options(isle-rush-web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS -lidbfs.js -lopenal
  # The renderer reads its font where the desktop finds it.
  "SHELL:--preload-file ${isle_web_font}@${isle_web_font}")
set_property(TARGET isle-rush-web APPEND PROPERTY LINK_DEPENDS ${isle_web_font})

add_custom_command(OUTPUT ${ISLE_WEB_OUT}/index.html
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${ISLE_WEB_OUT}/index.html
                   DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(isle-rush-web-page DEPENDS ${ISLE_WEB_OUT}/index.html)
add_dependencies(isle-rush-web isle-rush-web-page)
