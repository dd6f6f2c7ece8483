// Compilers of the window resources: menus, accelerator tables and pictures (cursors, icons,
// bitmaps), each from text files of ours into the tables of platform/user/impl/restables.h.
// A malformed file stops the build with "file:line: message". Every file may hold several
// resources; lines starting with '#' and blank lines are skipped; tokens are blank-separated,
// a quoted token may hold blanks and the escapes of rctext.h (plus \").
//
// Menus:     menu ID / popup "TEXT" [flags] ... end / item ID "TEXT" [flags] / separator [flags]
//            flags: grayed disabled checked menubarbreak menubreak help
// Accels:    accel ID / KEY COMMAND [shift] [ctrl] [alt]
//            KEY: "^X" (a control character), "x" (a character), VK_NAME or a number (virtual keys)
// Pictures:  cursor|icon|bitmap ID|NAME / size W H / [hotspot X Y] / palette NAME / W-wide rows / end
//            palettes: cursor (. clear, # black, o white, ~ inverted), mono (# black, . white),
//            vga (k r g y b m c s d R G Y B M C W, . clear): the 16 colours of the VGA
// Icons as PNG files for the desktop: PREFIX-N.png, N counting the icons in the order of their
//            numbers from 0 (the icon index of a program item)
// Dialogs:   dialog ID|NAME X Y W H "CAPTION" [visible child nocaption nosysmenu noframe]
//            font POINTS "FACE" / class "NAME" / end
//            KIND ID "TEXT" X Y W H [styles] / custom ID "CLASS" "TEXT" X Y W H [styles]
//            Rectangles in dialog units; ID -1 for a control nobody names. KIND: ltext ctext
//            rtext icon blackframe grayframe blackrect grayrect button defbutton check radio
//            groupbox edit listbox combobox scrollbar; styles: tabstop notab group disabled
//            hidden border noborder vscroll hscroll and the kind's own (center right noprefix
//            nowrap lefttext multiline password autohscroll autovscroll readonly sort
//            ownerdrawfixed ownerdrawvariable hasstrings tabstops nointegralheight wantkeys
//            disablenoscroll nonotify simple dropdown dropdownlist vert)
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

int RcMenus(const char* outName, int argc, char** argv);
int RcAccels(const char* outName, int argc, char** argv);
int RcPictures(const char* outName, int argc, char** argv);
int RcPng(const char* prefix, int argc, char** argv);
int RcDialogs(const char* outName, int argc, char** argv);

// One line as tokens; quoted tokens come back unescaped (UTF-8 to Windows-1252) with fQuoted.
struct TRcToken { std::string text; bool fQuoted = false; };
bool RcTokens(const std::string& line, std::vector<TRcToken>& out);
bool RcNumber(const std::string& s, long lo, long hi, long* v);
int  RcFail(const char* file, int line, const std::string& what);

// A picture as read: kind 1 cursor, 2 icon, 3 bitmap; pixels 0xAARRGGBB row by row from the top.
struct TRcPicture {
    int kind = 0;
    long id = 0, w = 0, h = 0, hx = 0, hy = 0;
    std::string name;   // a picture named by text: id -1
    bool mono = false;
    std::vector<uint32_t> pixels;
};
// By kind, then number (named pictures after the numbered ones).
typedef std::map<std::pair<int, std::string>, TRcPicture> TRcPictures;
int RcReadPictures(int argc, char** argv, TRcPictures* out);
