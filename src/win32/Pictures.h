#pragma once
// Between the core's plain bitmaps and GDI, and the pictures of files.
#include <windows.h>

#include <string>

#include "core/picture/AlphaBitmap.h"
#include "core/picture/Bitmap.h"
#include "core/picture/PictureSet.h"
#include "win32/Gdi.h"

namespace tarnlink::win32 {

// A 32-bit top-down DIB section with the bitmap's pixels.
BitmapHandle ToHBitmap(const Bitmap& bitmap);
// A 32-bit top-down DIB section with premultiplied alpha, as AlphaBlend takes it.
BitmapHandle ToHBitmap(const AlphaBitmap& picture);
// The same with straight colour, as image lists and icons take it.
BitmapHandle ToStraightHBitmap(const AlphaBitmap& picture);
// A monochrome mask, set where the picture is clear: for those who draw
// without alpha, and for a picture that is clear all over, whose colour
// bitmap alone would count as one without alpha (and so as opaque black).
BitmapHandle ToMaskHBitmap(const AlphaBitmap& picture);
// The pixels of any bitmap GDI can read (colour values only).
Bitmap FromHBitmap(HBITMAP bitmap);

// Blends the picture onto `dc` at (x, y), at its own size.
void BlendPicture(HDC dc, int x, int y, const AlphaBitmap& picture);

// The icon the shell associates with a file or folder (its own icon, its
// type's program's icon, or the folder icon), or none.
IconHandle AssociatedIcon(const std::u16string& path);
// The width and height of an icon's images (0 x 0 for none).
SIZE IconSize(HICON icon);
// An icon drawn at `width` x `height` with its transparency: what DrawIconEx
// leaves of the background is clear, and where the icon's alpha lets some of
// it through the picture is partly transparent. An icon without an alpha
// channel is transparent where its mask says so. Composed over white, the
// picture is exactly the icon drawn onto white.
AlphaBitmap IconPicture(HICON icon, int width, int height);
// The associated icon drawn at its own size (normally 32x32; larger at high
// DPI), with its transparency. Empty when the shell gives no icon.
AlphaBitmap FileIconPicture(const std::u16string& path);
// The entry picture of a path at every size: PictureSet::FromIcon of
// FileIconPicture, so its 16x16 image is FileIconPicture box-averaged.
PictureSet EntryPictures(const std::u16string& path);

}  // namespace tarnlink::win32
