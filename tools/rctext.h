// Text helpers shared by the resource compilers: the files are UTF-8, the program's text is
// Windows-1252, and the output is C++ source.
#pragma once
#include <string>

bool ToCp1252(const std::string& in, std::string& out);   // false for a character the code page lacks
bool Unescape(const std::string& in, std::string& out);   // \t \n \r \\ \xHH
std::string CLiteral(const std::string& bytes);           // a C++ string literal of the bytes
