# nlohmann/json: only its SAX lexer is used. Expose just the nlohmann headers
# (copied into the build tree), never a whole system include directory, so a
# cross build cannot pick up the host's C library headers.
find_path(TAVLIN_NLOHMANN_DIR nlohmann/json.hpp
  PATHS /usr/include /usr/local/include
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT TAVLIN_NLOHMANN_DIR)
  find_package(nlohmann_json CONFIG REQUIRED)
  add_library(tavlin_json_lexer INTERFACE)
  target_link_libraries(tavlin_json_lexer INTERFACE nlohmann_json::nlohmann_json)
else()
  set(_nlohmann_copy "${CMAKE_BINARY_DIR}/third_party/include")
  file(COPY "${TAVLIN_NLOHMANN_DIR}/nlohmann" DESTINATION "${_nlohmann_copy}")
  add_library(tavlin_json_lexer INTERFACE)
  target_include_directories(tavlin_json_lexer SYSTEM INTERFACE "${_nlohmann_copy}")
endif()
