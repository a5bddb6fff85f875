# One library per layer. Sources are gathered per folder so that adding a class needs no
# build-file edit; the folder a file lives in decides its layer.
function(shieldclimb_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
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
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LINK})
  endif()
endfunction()

# The engine core: objects, scenes, time, routines, tweens, animation, cameras, UI logic,
# input state, preferences, localization and bundles. No SDL video, no GL, no Bullet.
# The platform's own variants live in engine/platform/desktop and engine/platform/web.
if(EMSCRIPTEN)
  set(platform_other desktop)
else()
  set(platform_other web)
endif()
shieldclimb_library(sc_engine
  DIRS engine/core engine/routine engine/tween engine/anim engine/camera engine/ui
       engine/input engine/graphics engine/pool engine/audio engine/platform
  EXCLUDE sdl ${platform_other}
  LINK spdlog::spdlog fmt::fmt glm::glm SQLite::SQLite3 SHIELDCLIMB::Crypto PkgConfig::PHYSFS
       nlohmann_json::nlohmann_json Threads::Threads CURL::libcurl)
target_compile_definitions(sc_engine PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

shieldclimb_library(sc_physics DIRS engine/physics LINK sc_engine PkgConfig::BULLET)

# Everything that needs SDL's video/audio or GL: the window, renderer, text, sound, haptics.
shieldclimb_library(sc_render DIRS engine/render engine/platform/sdl
  LINK sc_engine SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer PkgConfig::EPOXY
       OpenGL::GL OpenGL::EGL PkgConfig::STB Fontconfig::Fontconfig)

# The game, by subsystem, and the scene and template builders.
shieldclimb_library(sc_game DIRS common services levels gameplay stage occupy ui flow scenes headless
  LINK sc_engine sc_physics)
