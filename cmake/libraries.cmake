# meldrux_header_set(<name> HEADERS <header>... LINK <target>...)
# Headers compiled once for every library of one kind, and the libraries they come from.
function(meldrux_header_set name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINK")
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "")
  add_library(${name} STATIC ${anchor})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_LINK})
  target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

# meldrux_library(<name> USING <header set> FOLDERS <folder>... [LINK <target>...]
#                 [ONLY <regex>] [EXCLUDE <regex>])
# A library of all the sources below the folders.
function(meldrux_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "USING;ONLY;EXCLUDE" "FOLDERS;LINK")
  set(sources)
  foreach(folder IN LISTS arg_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${folder}/*.cpp ${folder}/*.h)
    list(APPEND sources ${found})
  endforeach()
  if(arg_ONLY)
    list(FILTER sources INCLUDE REGEX ${arg_ONLY})
  endif()
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX ${arg_EXCLUDE})
  endif()

  if(sources MATCHES "\\.cpp")
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${arg_USING} ${arg_LINK})
    target_precompile_headers(${name} REUSE_FROM ${arg_USING})
    # The moc step watches only the files it has seen, and would miss a new class with signals.
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_USING} ${arg_LINK})
  endif()
endfunction()

# meldrux_area(<name> ON <area>...)
# An area is two libraries: <name>, its rules, which cannot see a widget, and <name>_ui.
function(meldrux_area name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ON")
  meldrux_library(${name} USING rule_headers FOLDERS ${name} EXCLUDE "/ui/|/main\\.cpp"
                  LINK ${arg_ON})
  list(TRANSFORM arg_ON APPEND _ui)
  meldrux_library(${name}_ui USING window_headers FOLDERS ${name} ONLY "/ui/" LINK ${name} ${arg_ON})
endfunction()
