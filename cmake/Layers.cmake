# One library per layer. Sources are gathered per folder so that adding a class needs no
# build-file edit; the folder a file lives in decides its layer. Each layer links only the
# layer right under it (and so everything below), and a link check per layer makes the linker
# refuse a call from a layer into one above it.
function(shieldclimb_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

set(SHIELDCLIMB_LINK_CHECK_MAIN ${CMAKE_SOURCE_DIR}/cmake/link_check_main.cpp)

# Every object of the layer's own library goes into a program that links only what the layer
# links, so a symbol defined only in a higher layer is an undefined reference at build time.
# (Off where the toolchain has no whole-archive link, as in a web build.)
if(EMSCRIPTEN)
  set(link_checks_default OFF)
else()
  set(link_checks_default ON)
endif()
option(SHIELDCLIMB_LINK_CHECKS "Link every layer alone against the layers under it"
       ${link_checks_default})
function(shieldclimb_link_check name)
  if(NOT SHIELDCLIMB_LINK_CHECKS)
    return()
  endif()
  add_executable(${name}_link_check ${SHIELDCLIMB_LINK_CHECK_MAIN})
  target_link_libraries(${name}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  set_target_properties(${name}_link_check PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link_check)
endfunction()

function(shieldclimb_library name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;LINK" ${ARGN})
  shieldclimb_sources(srcs ${L_DIRS})
  # Matched below the source folder only: the checkout's own path may hold a folder's name.
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" root "${CMAKE_SOURCE_DIR}")
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${root}/(.*/)?${ex}/")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LINK})
    shieldclimb_link_check(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LINK})
  endif()
endfunction()

# The engine, from the bottom up (tests/architecture/include_order_test.cpp holds the same
# order). No SDL video, no GL below sc_render.
# Objects, components, scenes, time, log, routines, object templates, messages.
shieldclimb_library(sc_engine_core DIRS engine/core
  LINK spdlog::spdlog fmt::fmt glm::glm Threads::Threads)
target_compile_definitions(sc_engine_core PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
# Preferences, bundles, localization, data folders, child processes, haptics (not the SDL ones).
# The platform's own variants live in engine/platform/desktop and engine/platform/web.
if(EMSCRIPTEN)
  set(platform_other desktop)
else()
  set(platform_other web)
endif()
shieldclimb_library(sc_engine_platform DIRS engine/platform EXCLUDE sdl ${platform_other}
  LINK sc_engine_core SQLite::SQLite3 SHIELDCLIMB::Crypto PkgConfig::PHYSFS
       nlohmann_json::nlohmann_json CURL::libcurl)
shieldclimb_library(sc_engine_pool DIRS engine/pool LINK sc_engine_platform)
shieldclimb_library(sc_engine_tween DIRS engine/tween LINK sc_engine_pool)
shieldclimb_library(sc_engine_audio DIRS engine/audio LINK sc_engine_tween)
shieldclimb_library(sc_engine_input DIRS engine/input LINK sc_engine_audio)
shieldclimb_library(sc_engine_camera DIRS engine/camera LINK sc_engine_input)
shieldclimb_library(sc_engine_anim DIRS engine/anim LINK sc_engine_camera)
shieldclimb_library(sc_engine_ui DIRS engine/ui LINK sc_engine_anim)
shieldclimb_library(sc_engine_graphics DIRS engine/graphics LINK sc_engine_ui)
# The whole engine without physics and without a window.
shieldclimb_library(sc_engine LINK sc_engine_graphics)

shieldclimb_library(sc_physics DIRS engine/physics LINK sc_engine PkgConfig::BULLET)

# Everything that needs SDL's video/audio or GL: the window, renderer, text, sound, haptics.
# Beside the game, not under it: only the program and the tests link it.
shieldclimb_library(sc_render DIRS engine/render engine/platform/sdl
  LINK sc_engine SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer PkgConfig::EPOXY
       OpenGL::GL OpenGL::EGL PkgConfig::STB Fontconfig::Fontconfig)

# The game folders from the bottom up, as docs/architecture.md draws them.
shieldclimb_library(sc_common DIRS common LINK sc_physics)
shieldclimb_library(sc_services DIRS services LINK sc_common)
shieldclimb_library(sc_levels DIRS levels LINK sc_services)
shieldclimb_library(sc_gameplay DIRS gameplay LINK sc_levels)
shieldclimb_library(sc_stage DIRS stage LINK sc_gameplay)
shieldclimb_library(sc_editor DIRS editor LINK sc_stage)
shieldclimb_library(sc_occupy DIRS occupy LINK sc_editor)
shieldclimb_library(sc_ui DIRS ui LINK sc_occupy)
shieldclimb_library(sc_flow DIRS flow LINK sc_ui)
shieldclimb_library(sc_scenes DIRS scenes LINK sc_flow)
shieldclimb_library(sc_headless DIRS headless LINK sc_scenes)
# The whole game, for the program, the tests, the benchmarks and the fuzz targets.
shieldclimb_library(sc_game LINK sc_headless)
