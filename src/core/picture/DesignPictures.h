#pragma once
// The window's design-time pictures, 16x16, drawn as text so a person can
// review and change them. One character a pixel; see kPixelArtPalette.
#include <array>
#include <string_view>

#include "core/picture/Bitmap.h"

namespace tarnlink {

using PixelArt = std::array<std::string_view, 16>;

// Magenta marks the transparent pixels, as the button pictures expect.
inline constexpr Pixel kTransparentPixel = MakePixel(255, 0, 255);

struct PaletteEntry {
    char symbol;
    Pixel pixel;
};

inline constexpr std::array<PaletteEntry, 12> kPixelArtPalette{{
    {'.', kTransparentPixel},
    {'k', MakePixel(64, 64, 64)},     // outline
    {'w', MakePixel(255, 255, 255)},  // white
    {'g', MakePixel(170, 170, 170)},  // grey text lines
    {'d', MakePixel(128, 128, 128)},  // dark grey
    {'y', MakePixel(248, 215, 117)},  // folder yellow
    {'o', MakePixel(217, 166, 42)},   // folder shade
    {'r', MakePixel(224, 64, 64)},    // red
    {'R', MakePixel(144, 24, 24)},    // dark red edge
    {'b', MakePixel(58, 123, 213)},   // blue
    {'B', MakePixel(31, 78, 154)},    // dark blue edge
    {'l', MakePixel(156, 195, 240)},  // light blue
}};

// The bitmap of a picture; an unknown symbol paints transparent.
Bitmap FromPixelArt(const PixelArt& art);

// A blank page (add file).
inline constexpr PixelArt kAddFilePicture = {
    "................",
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwwwwwwkwk....",
    "..kwwwwwwkkkk...",
    "..kwwwwwwwwwk...",
    "..kwggggggwwk...",
    "..kwwwwwwwwwk...",
    "..kwggggggwwk...",
    "..kwwwwwwwwwk...",
    "..kwggggggwwk...",
    "..kwwwwwwwwwk...",
    "..kwgggggwwwk...",
    "..kwwwwwwwwwk...",
    "..kkkkkkkkkkk...",
    "................",
};

// A closed yellow folder (add folder; image 0, the picture of every group).
inline constexpr PixelArt kClosedFolderPicture = {
    "................",
    "................",
    ".kkkkk..........",
    "kyyyyyk.........",
    "kyyyyyykkkkkkkk.",
    "kyyyyyyyyyyyyyyk",
    "koooooooooooooko",
    "kyyyyyyyyyyyyyok",
    "kyyyyyyyyyyyyyok",
    "kyyyyyyyyyyyyyok",
    "kyyyyyyyyyyyyyok",
    "kyyyyyyyyyyyyyok",
    "kyyyyyyyyyyyyyok",
    "kooooooooooooook",
    ".kkkkkkkkkkkkkk.",
    "................",
};

// An open folder (add group).
inline constexpr PixelArt kOpenFolderPicture = {
    "................",
    "................",
    ".kkkkk..........",
    "kyyyyyk.........",
    "kyyyyyykkkkkk...",
    "kyyyyyyyyyyyyk..",
    "kyyykkkkkkkkkkkk",
    "kyykoyyyyyyyyyyk",
    "kyykoyyyyyyyyyk.",
    "kykoyyyyyyyyyyk.",
    "kykoyyyyyyyyyk..",
    "kkoyyyyyyyyyyk..",
    "kkoyyyyyyyyyk...",
    "kkkkkkkkkkkkk...",
    "................",
    "................",
};

// A red cross (delete).
inline constexpr PixelArt kDeletePicture = {
    "................",
    ".RR..........RR.",
    "RrrR........RrrR",
    "RrrrR......RrrrR",
    ".RrrrR....RrrrR.",
    "..RrrrR..RrrrR..",
    "...RrrrRRrrrR...",
    "....RrrrrrrR....",
    ".....RrrrrR.....",
    "....RrrrrrrR....",
    "...RrrrRRrrrR...",
    "..RrrrR..RrrrR..",
    ".RrrrR....RrrrR.",
    "RrrrR......RrrrR",
    "RrrR........RrrR",
    ".RR..........RR.",
};

// A blue arrow up (move up).
inline constexpr PixelArt kArrowUpPicture = {
    "................",
    ".......BB.......",
    "......BbbB......",
    ".....BbllbB.....",
    "....BbllllbB....",
    "...BbbllllbbB...",
    "..BbbbllllbbbB..",
    ".BBBBbllllbBBBB.",
    "....BbbbbbbB....",
    "....BbbbbbbB....",
    "....BbbbbbbB....",
    "....BbbbbbbB....",
    "....BbbbbbbB....",
    "....BbbbbbbB....",
    "....BBBBBBBB....",
    "................",
};

// A blue arrow down (move down).
inline constexpr PixelArt kArrowDownPicture = {
    "................",
    "....BBBBBBBB....",
    "....BbbbbbbB....",
    "....BbbbbbbB....",
    "....BbbbbbbB....",
    "....BbbbbbbB....",
    "....BbbbbbbB....",
    "....BbbbbbbB....",
    ".BBBBbllllbBBBB.",
    "..BbbbllllbbbB..",
    "...BbbllllbbB...",
    "....BbllllbB....",
    ".....BbllbB.....",
    "......BbbB......",
    ".......BB.......",
    "................",
};

// The application: a window listing coloured entries.
inline constexpr PixelArt kApplicationPicture = {
    "................",
    ".kkkkkkkkkkkkkk.",
    "kbbbbbbbbbbbbbbk",
    "kbwwbbbbbbbbbbbk",
    "kbbbbbbbbbbbbbbk",
    "kkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwk",
    "kwyywggggggggwwk",
    "kwyywwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwrrwggggggwwwwk",
    "kwrrwwwwwwwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwllwgggggggggwk",
    "kwllwwwwwwwwwwwk",
    ".kkkkkkkkkkkkkk.",
};
// The stand-in picture of an entry whose icon file is missing or broken: a page with a question mark.
inline constexpr PixelArt kFallbackPicture = {
    "................",
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwwwwwwkwk....",
    "..kwwbbbbkkkk...",
    "..kwbbwwbbwwk...",
    "..kwwwwwbbwwk...",
    "..kwwwwbbwwwk...",
    "..kwwwbbwwwwk...",
    "..kwwwbbwwwwk...",
    "..kwwwwwwwwwk...",
    "..kwwwbbwwwwk...",
    "..kwwwbbwwwwk...",
    "..kwwwwwwwwwk...",
    "..kkkkkkkkkkk...",
    "................",
};

}  // namespace tarnlink
