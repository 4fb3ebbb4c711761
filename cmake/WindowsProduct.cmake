# What the Windows program is called and who publishes it, in English and in
# Simplified Chinese: its version information (cmake/WindowsResources.cmake)
# and the setup program (packaging/windows/) show these. The publisher and
# the copyright are the maker's to set; the names are the program's own.

set(TORVANE_PUBLISHER "The Torvane developers" CACHE STRING
    "The publisher as English-speaking users see it: version information, setup program, Apps & features")
set(TORVANE_PUBLISHER_ZH "Torvane 开发者" CACHE STRING
    "The publisher as users with Chinese Windows see it")
set(TORVANE_COPYRIGHT_YEARS "2026" CACHE STRING
    "The years of the copyright notice, such as 2026 or 2026-2027")

set(TORVANE_PRODUCT_NAME "Torvane")
set(TORVANE_PRODUCT_NAME_ZH "Torvane 排名查询")
set(TORVANE_DESCRIPTION "Torvane - Taobao ranking lookup")
set(TORVANE_DESCRIPTION_ZH "Torvane 淘宝排名查询")
set(TORVANE_COPYRIGHT "Copyright © ${TORVANE_COPYRIGHT_YEARS} ${TORVANE_PUBLISHER}")
set(TORVANE_COPYRIGHT_ZH "版权所有 © ${TORVANE_COPYRIGHT_YEARS} ${TORVANE_PUBLISHER_ZH}")
# Windows writes versions as four numbers, the missing ones as 0.
set(TORVANE_VERSION_QUAD "")
foreach(Part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${Part}}" STREQUAL "")
    list(APPEND TORVANE_VERSION_QUAD 0)
  else()
    list(APPEND TORVANE_VERSION_QUAD ${PROJECT_VERSION_${Part}})
  endif()
endforeach()
list(JOIN TORVANE_VERSION_QUAD "." TORVANE_VERSION_QUAD)
