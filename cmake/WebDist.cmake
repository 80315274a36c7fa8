# Builds the web interface with its own toolchain: `npm ci` when the lock file
# changed, then `vite build`. The output folder web/dist is what the asset
# embedding step compresses into the program.
find_program(NPM_EXECUTABLE npm REQUIRED)

set(WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(WEB_DIST_DIR ${WEB_DIR}/dist)
# The stamps live beside node_modules, not in the build folder, so that several
# build folders share one `npm ci` instead of reinstalling under each other.
set(WEB_STAMP_DIR ${WEB_DIR}/node_modules)

file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS
  ${WEB_DIR}/src/*
  ${WEB_DIR}/public/*
  ${WEB_DIR}/index.html
  ${WEB_DIR}/vite.config.ts
  ${WEB_DIR}/tsconfig*.json)

add_custom_command(
  OUTPUT ${WEB_STAMP_DIR}/.kav-npm-ci.stamp
  COMMAND ${NPM_EXECUTABLE} ci --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_STAMP_DIR}/.kav-npm-ci.stamp
  DEPENDS ${WEB_DIR}/package.json ${WEB_DIR}/package-lock.json
  WORKING_DIRECTORY ${WEB_DIR}
  COMMENT "Installing the web interface's packages (npm ci)"
  VERBATIM)

add_custom_command(
  OUTPUT ${WEB_STAMP_DIR}/.kav-vite-build.stamp
  COMMAND ${NPM_EXECUTABLE} run --silent build
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_STAMP_DIR}/.kav-vite-build.stamp
  DEPENDS ${WEB_STAMP_DIR}/.kav-npm-ci.stamp ${WEB_SOURCES}
  WORKING_DIRECTORY ${WEB_DIR}
  COMMENT "Building the web interface (vite build)"
  VERBATIM)

add_custom_target(web_dist DEPENDS ${WEB_STAMP_DIR}/.kav-vite-build.stamp)
# Consumers depend on the stamp file, not on the folder's contents.
set(WEB_DIST_STAMP ${WEB_STAMP_DIR}/.kav-vite-build.stamp)
