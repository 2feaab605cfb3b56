# cmake -DINPUT=file.bmp -DOUTPUT=file.cpp -DSYMBOL=name -P EmbedFile.cmake
# Writes a C++ source holding the bytes of INPUT as res::SYMBOL.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}" "#include \"res/IconData.h\"\nnamespace res {\nconst unsigned char ${SYMBOL}[] = {${bytes}};\nconst std::size_t ${SYMBOL}Size = ${size};\n}\n")
