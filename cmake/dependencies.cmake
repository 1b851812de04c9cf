# Every dependency comes from a Debian package that scripts/setup installs.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(nlohmann_json REQUIRED)

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(TINYOBJLOADER REQUIRED IMPORTED_TARGET tinyobjloader)

# Benchmark and fuzz programs link the layer their name starts with:
# engine_* and render_* the engine, ui_*, view_*, interface_*, hud_* and web_flow_* the client, everything else the core.
function(brackwater_link_by_name name)
  if(name MATCHES "^(engine|render)_")
    target_link_libraries(${name} PRIVATE brackwater_engine)
  elseif(name MATCHES "^(ui|view|interface|hud|web_flow|road)_")
    target_link_libraries(${name} PRIVATE brackwater_client)
  else()
    target_link_libraries(${name} PRIVATE brackwater_core)
  endif()
endfunction()
