# The tree is a stack of layers, a folder and a library each. A layer may include those declared
# before it and no other: it is compiled against an include root of its own that holds links to
# just those folders, so an include that points upward does not compile.

add_library(tarvo_layers INTERFACE)
target_include_directories(tarvo_layers INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

# tarvo_layer(<folder> [<library it calls>...])
function(tarvo_layer folder)
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    string(REPLACE "/" "_" target ${path})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${target} STATIC ${sources})
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)

    set_property(GLOBAL APPEND PROPERTY TARVO_LAYER_PATHS ${path})
    get_property(visible GLOBAL PROPERTY TARVO_LAYER_PATHS)
    set(root ${PROJECT_BINARY_DIR}/layers/${target})
    foreach(layer IN LISTS visible)
        cmake_path(GET layer PARENT_PATH parent)
        file(MAKE_DIRECTORY ${root}/${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PRIVATE ${root} ${PROJECT_BINARY_DIR}/generated)

    get_property(below GLOBAL PROPERTY TARVO_TOP_LAYER)
    target_link_libraries(${target} PUBLIC ${below} PRIVATE ${ARGN})
    target_link_libraries(tarvo_layers INTERFACE ${target})
    set_property(GLOBAL PROPERTY TARVO_TOP_LAYER ${target})
endfunction()

if(TARVO_SANITIZE MATCHES address)
    target_sources(tarvo_layers INTERFACE ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp)
endif()
