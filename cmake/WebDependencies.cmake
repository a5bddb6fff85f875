# The web build's libraries: the C ones from the prefix tools/web/build_libs.sh makes, the
# header-only ones straight from Debian's /usr/include (through links to their folders only,
# so that no host C header is ever seen by emscripten). The targets carry the desktop's names,
# so the layers link the same way on both.
if(NOT SHIELDCLIMB_WEB_PREFIX OR NOT EXISTS "${SHIELDCLIMB_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "SHIELDCLIMB_WEB_PREFIX must name a prefix made by tools/web/build_libs.sh "
                      "(got '${SHIELDCLIMB_WEB_PREFIX}')")
endif()
set(web_prefix ${SHIELDCLIMB_WEB_PREFIX})
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir nlohmann fmt spdlog glm CLI stb fast_float)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: install the Debian headers (./test web)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()

function(shieldclimb_web_target name)
  cmake_parse_arguments(T "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS T_LIBS)
    list(APPEND libs ${web_prefix}/lib/${lib})
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${T_DEFINES}"
    INTERFACE_LINK_OPTIONS "${T_OPTIONS}")
endfunction()

shieldclimb_web_target(SDL2::SDL2 LIBS libSDL2.a INCLUDES ${web_prefix}/include/SDL2)
shieldclimb_web_target(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a libfreetype.a
                       INCLUDES ${web_prefix}/include/SDL2)
shieldclimb_web_target(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a INCLUDES ${web_prefix}/include/SDL2)
shieldclimb_web_target(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a
                       INCLUDES ${web_prefix}/include/bullet)
shieldclimb_web_target(PkgConfig::PHYSFS LIBS libphysfs.a INCLUDES ${web_prefix}/include)
shieldclimb_web_target(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES ${web_prefix}/include)
shieldclimb_web_target(SHIELDCLIMB::Crypto LIBS libmbedcrypto.a INCLUDES ${web_prefix}/include)
shieldclimb_web_target(PkgConfig::STB INCLUDES ${web_headers}/stb)
shieldclimb_web_target(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
shieldclimb_web_target(fmt::fmt INCLUDES ${web_headers} DEFINES FMT_HEADER_ONLY=1)
shieldclimb_web_target(spdlog::spdlog INCLUDES ${web_headers} DEFINES SPDLOG_FMT_EXTERNAL)
shieldclimb_web_target(glm::glm INCLUDES ${web_headers})
shieldclimb_web_target(CLI11::CLI11 INCLUDES ${web_headers})
# WebGL 2 is OpenGL ES 3: its headers come with emscripten, no loader is needed.
shieldclimb_web_target(OpenGL::GL OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
shieldclimb_web_target(OpenGL::EGL)
shieldclimb_web_target(PkgConfig::EPOXY)
shieldclimb_web_target(Fontconfig::Fontconfig)
shieldclimb_web_target(CURL::libcurl)
shieldclimb_web_target(Threads::Threads)

# The level reader catches exceptions: emscripten's default would abort on every throw.
add_compile_options(-fexceptions)
# EM_ASM blocks name their arguments $0, $1, ...
add_compile_options(-Wno-dollar-in-identifier-extension)
# Coroutines run on libc++ 13's std::experimental support (web/compat/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/web/compat ${web_headers})
