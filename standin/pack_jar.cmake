# Packs the stand-in's classes and the built web interface into backend.jar.
# Run with -P; inputs: JAR, CLASSES, STAGE, WEB_DIST, MANIFEST, OUTPUT.
# The web interface is optional: without web/dist the server answers its
# "interface not built" page instead.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${CLASSES}/ DESTINATION ${STAGE})
if(EXISTS ${WEB_DIST}/index.html)
  file(COPY ${WEB_DIST}/ DESTINATION ${STAGE}/webroot)
else()
  message(STATUS "standin: ${WEB_DIST}/index.html missing; the jar serves the 'interface not built' page")
endif()
file(REMOVE ${OUTPUT})
execute_process(
  COMMAND ${JAR} --create --file ${OUTPUT} --manifest ${MANIFEST} -C ${STAGE} .
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "jar failed (${rc})")
endif()
