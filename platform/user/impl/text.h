// Internal: Windows-1252 text to and from Qt strings at the edges (titles, keys, menus).
#pragma once
#include <QString>
#include <string>

QString     UserDecode(const std::string& cp1252);
std::string UserEncode(const QString& text);   // characters the code page lacks are left out
