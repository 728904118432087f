# ov_add_resources(<target>
#                  [RCDATA <name> <file>]... [REGISTRY <name> <file>]...
#                  [DIALOG <id> <file>]... [STRING <id> <text>]...
#                  [TYPELIB <file>] [RESOURCE <type> <name> <file>]...)
# Attaches module resources to a target, read back by module handle (os_resource.h):
# RCDATA tables (bytes as they are), REGISTRY scripts (.rgs, for the registrar), DIALOG
# templates (the template language of os_resource.h), string-table entries, the module's
# type library (TYPELIB 1, os_typelib.h) and resources of any other type. A name is a number
# or a text. Files are relative to the calling folder. The build writes them into the
# module's section ".ov_resources": per resource its type, name and data, each as a 32-bit
# little-endian length and its bytes; a number is written "#<number>". Files are read when
# the build is configured and a change to one configures the build again.

# The hex bytes of a 32-bit little-endian length.
function(_ov_resource_length value out)
    set(bytes "")
    foreach(shift 0 8 16 24)
        math(EXPR byte "(${value} >> ${shift}) & 255" OUTPUT_FORMAT HEXADECIMAL)
        string(REGEX REPLACE "^0x" "" byte "${byte}")
        string(LENGTH "${byte}" digits)
        if(digits EQUAL 1)
            set(byte "0${byte}")
        endif()
        string(APPEND bytes "${byte}")
    endforeach()
    set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

# The hex of one part (its length, then its bytes) from the hex of its bytes.
function(_ov_resource_part hex out)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    _ov_resource_length(${size} length)
    set(${out} "${length}${hex}" PARENT_SCOPE)
endfunction()

# A type or name as the section spells it, in hex: "#<n>" for a number.
function(_ov_resource_key key out)
    if(key MATCHES "^[0-9]+$")
        set(key "#${key}")
    endif()
    string(HEX "${key}" hex)
    _ov_resource_part("${hex}" part)
    set(${out} "${part}" PARENT_SCOPE)
endfunction()

function(_ov_resource_file file out)
    get_filename_component(path "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "ov_add_resources: ${path} does not exist")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    file(READ "${path}" hex HEX)
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()

function(ov_add_resources target)
    set(hex "")
    string(HEX "OVRS" hex)
    set(args ${ARGN})
    while(args)
        list(POP_FRONT args kind)
        if(kind STREQUAL "TYPELIB")
            set(type TYPELIB)
            set(name 1)
            list(POP_FRONT args file)
        elseif(kind STREQUAL "RESOURCE")
            list(POP_FRONT args type name file)
        elseif(kind MATCHES "^(RCDATA|REGISTRY|DIALOG|STRING)$")
            set(type ${kind})
            list(POP_FRONT args name file)
        else()
            message(FATAL_ERROR "ov_add_resources: unknown resource kind '${kind}'")
        endif()
        if(NOT DEFINED file OR "${name}" STREQUAL "")
            message(FATAL_ERROR "ov_add_resources: ${kind} needs a name and a file")
        endif()
        # Windows' own numbers of the resource types the platform reads.
        set(numbers DIALOG 5 STRING 6 RCDATA 10)
        list(FIND numbers ${type} at)
        if(at GREATER_EQUAL 0)
            math(EXPR at "${at} + 1")
            list(GET numbers ${at} type)
        endif()
        if(kind STREQUAL "STRING")
            string(HEX "${file}" data)
        else()
            _ov_resource_file("${file}" data)
        endif()
        _ov_resource_key("${type}" typePart)
        _ov_resource_key("${name}" namePart)
        _ov_resource_part("${data}" dataPart)
        string(APPEND hex "${typePart}${namePart}${dataPart}")
        unset(file)
    endwhile()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.c)
    file(WRITE ${source}
         "/* Resources of ${target}, written by the build. */\n"
         "__attribute__((used, section(\".ov_resources\")))\n"
         "static const unsigned char ov_resources[] = {${bytes}};\n")
    target_sources(${target} PRIVATE ${source})
endfunction()
