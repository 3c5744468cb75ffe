# Windows programs built here run their tests under Wine, in a prefix of
# the build's own (never the user's), made once and served by one
# persistent wineserver that the last test stops.
find_program(WINE_PROGRAM wine REQUIRED)
find_program(WINESERVER_PROGRAM wineserver REQUIRED)

set(TAVINEL_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(wine_run ${PROJECT_SOURCE_DIR}/tools/wine-run.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${wine_run} ${TAVINEL_WINEPREFIX})

# Listing the tests runs the program: do it when the tests run, under the
# stopping fixture, not at build time where nothing would stop the server.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

add_test(NAME wine_server_stop COMMAND ${wine_run} --stop ${TAVINEL_WINEPREFIX})
set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine)

# Every test of a Windows program needs the fixture that stops the server:
#     gtest_discover_tests(some_tests PROPERTIES LABELS core ${TAVINEL_TEST_PROPERTIES})
set(TAVINEL_TEST_PROPERTIES FIXTURES_REQUIRED wine)
include(GoogleTest)
