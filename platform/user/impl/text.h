// Internal: Windows-1252 text to and from Qt strings at the edges (titles, keys, menus).
#pragma once
#include <QString>
#include <string>

QString     UserDecode(const std::string& cp1252);
std::string UserEncode(const QString& text);   // characters the code page lacks are left out
// Text as a person sees it in titles and menus: valid UTF-8 (a file name as the system gave it)
// shows as UTF-8, anything else as Windows-1252, the program's own text.
QString     UserShown(const std::string& bytes);
std::string UserShownCp1252(const std::string& bytes);   // the same for drawing; '?' where the code page lacks it
