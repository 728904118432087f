# ov_version_record(<target> FILE_VERSION <text> [PRODUCT_VERSION <text>] [COMPANY_NAME <text>]
#                   [FILE_DESCRIPTION <text>] [INTERNAL_NAME <text>] [LEGAL_COPYRIGHT <text>]
#                   [ORIGINAL_FILENAME <text>] [PRODUCT_NAME <text>] [COMMENTS <text>]
#                   [LEGAL_TRADEMARKS <text>] [PRIVATE_BUILD <text>] [SPECIAL_BUILD <text>]
#                   [TRANSLATION "LLLL CCCC" ...])
# Writes the module's version record: a section ".ov_version" of "Name=Value" lines that the
# platform's version calls (os_version.h) read from the module file. The translation is
# "0409 04B0" (US English, Unicode) unless given.
function(ov_version_record target)
    set(names COMPANY_NAME CompanyName FILE_DESCRIPTION FileDescription FILE_VERSION FileVersion
              INTERNAL_NAME InternalName LEGAL_COPYRIGHT LegalCopyright
              ORIGINAL_FILENAME OriginalFileName PRODUCT_NAME ProductName
              PRODUCT_VERSION ProductVersion COMMENTS Comments LEGAL_TRADEMARKS LegalTrademarks
              PRIVATE_BUILD PrivateBuild SPECIAL_BUILD SpecialBuild)
    set(options "")
    foreach(i RANGE 0 22 2)
        list(GET names ${i} option)
        list(APPEND options ${option})
    endforeach()
    cmake_parse_arguments(A "" "${options}" "TRANSLATION" ${ARGN})
    if(NOT A_TRANSLATION)
        set(A_TRANSLATION "0409 04B0")
    endif()
    set(record "")
    foreach(i RANGE 0 22 2)
        list(GET names ${i} option)
        math(EXPR j "${i} + 1")
        list(GET names ${j} name)
        if(DEFINED A_${option})
            string(APPEND record "${name}=${A_${option}}\n")
        endif()
    endforeach()
    foreach(t IN LISTS A_TRANSLATION)
        string(APPEND record "Translation=${t}\n")
    endforeach()
    string(REPLACE "\\" "\\\\" record "${record}")
    string(REPLACE "\"" "\\\"" record "${record}")
    string(REPLACE "\n" "\\n" record "${record}")
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_record.c)
    file(WRITE ${source}
         "/* Version record of ${target}, written by the build. */\n"
         "__attribute__((used, section(\".ov_version\")))\n"
         "static const char ov_version_record[] = \"${record}\";\n")
    target_sources(${target} PRIVATE ${source})
endfunction()
