# Turns a binary file into a C++ source that defines one byte array.
# cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -P EmbedAsset.cmake
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Made from ${INPUT} at build time.\n#include <cstddef>\n#include <cstdint>\nnamespace vorlane::assets {\nextern const uint8_t ${SYMBOL}[${size}] = {\n${bytes}};\nextern const size_t ${SYMBOL}_size = ${size};\n}\n")
