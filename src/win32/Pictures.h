#pragma once
// Between the core's plain bitmaps and GDI, and the pictures of files.
#include <windows.h>

#include <string>

#include "core/picture/Bitmap.h"
#include "win32/Gdi.h"

namespace tarnlink::win32 {

// A 32-bit top-down DIB section with the bitmap's pixels.
BitmapHandle ToHBitmap(const Bitmap& bitmap);
// The pixels of any bitmap GDI can read (colour values only).
Bitmap FromHBitmap(HBITMAP bitmap);

// The icon the shell associates with a file or folder (its own icon, its
// type's program's icon, or the folder icon), or none.
IconHandle AssociatedIcon(const std::u16string& path);
// An icon drawn at `width` x `height` onto a white bitmap (its transparent parts stay white).
Bitmap IconBitmap(HICON icon, int width, int height);
// The associated icon drawn at its own size onto a white bitmap, so its
// transparent parts stay white. Empty when the shell gives no icon.
Bitmap FileIconBitmap(const std::u16string& path);
// The 16x16 entry picture of a path: FileIconBitmap scaled down by ScaleBitmap.
Bitmap EntryPicture(const std::u16string& path);

}  // namespace tarnlink::win32
