# The project's version, written once in project(VERSION ...) in the top
# CMakeLists.txt, reaches C++ through a header generated into the build tree.
# A tool that prints its version links the `project_version` target and
# includes "ProjectVersion.h":
#
#     target_link_libraries(tavinel-port PRIVATE project_version)
#     std::cout << ProjectVersion::VersionLine("tavinel-port") << '\n';
set(TAVINEL_PRODUCT_NAME "Tavinel Receiver")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProjectVersion.h.in
               ${PROJECT_BINARY_DIR}/generated/ProjectVersion.h @ONLY)
add_library(project_version INTERFACE)
target_include_directories(project_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
