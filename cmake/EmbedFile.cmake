# Turns one file into a C++ source that defines its bytes as an array.
# Run by torvane_embed_resources as: cmake -DINPUT= -DOUTPUT= -DSYMBOL= -DNAME= -P EmbedFile.cmake

foreach(Variable INPUT OUTPUT SYMBOL NAME)
  if(NOT DEFINED ${Variable})
    message(FATAL_ERROR "EmbedFile.cmake: ${Variable} is not set")
  endif()
endforeach()

file(READ "${INPUT}" Hex HEX)
string(LENGTH "${Hex}" Digits)
math(EXPR Size "${Digits} / 2")
if(Size EQUAL 0)
  # A C++ array cannot be empty; the stored size still says 0.
  set(Bytes "0")
else()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," Bytes "${Hex}")
  string(REGEX REPLACE "((0x..,){20})" "\\1\n" Bytes "${Bytes}")
endif()

file(WRITE "${OUTPUT}" "\
// Generated from ${NAME} by torvane_embed_resources; do not edit.
#include <cstddef>
#include <cstdint>

namespace embedded_resources {
extern const std::uint8_t ${SYMBOL}[];
extern const std::size_t ${SYMBOL}Size;
const std::uint8_t ${SYMBOL}[] = {
${Bytes}
};
const std::size_t ${SYMBOL}Size = ${Size};
}  // namespace embedded_resources
")
