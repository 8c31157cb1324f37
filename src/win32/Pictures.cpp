#include "win32/Pictures.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "win32/WideText.h"

namespace tarnlink::win32 {

namespace {
BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: rows top to bottom, as Bitmap keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

BitmapHandle DibSection(int width, int height, const std::vector<Pixel>& pixels) {
    BITMAPINFO info = TopDown32(width, height);
    void* bits = nullptr;
    BitmapHandle handle(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (handle && bits && !pixels.empty()) std::memcpy(bits, pixels.data(), pixels.size() * sizeof(Pixel));
    return handle;
}

// The icon drawn the ordinary way onto a plain background.
Bitmap DrawnOver(HICON icon, int width, int height, Pixel background) {
    const BitmapHandle canvas = ToHBitmap(Bitmap(width, height, background));
    const MemoryDc dc(::CreateCompatibleDC(nullptr));
    {
        const SelectScope select(dc.Get(), canvas.Get());
        ::DrawIconEx(dc.Get(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    }
    return FromHBitmap(canvas.Get());
}
}  // namespace

BitmapHandle ToHBitmap(const Bitmap& bitmap) { return DibSection(bitmap.Width(), bitmap.Height(), bitmap.Pixels()); }

BitmapHandle ToHBitmap(const AlphaBitmap& picture) {
    return DibSection(picture.Width(), picture.Height(), picture.Pixels());
}

BitmapHandle ToStraightHBitmap(const AlphaBitmap& picture) {
    std::vector<Pixel> pixels(picture.Pixels());
    std::transform(pixels.begin(), pixels.end(), pixels.begin(), Straight);
    return DibSection(picture.Width(), picture.Height(), pixels);
}

BitmapHandle ToMaskHBitmap(const AlphaBitmap& picture) {
    // Rows of a device-dependent bitmap are word-aligned; a set bit is transparent.
    const int stride = (picture.Width() + 15) / 16 * 2;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * static_cast<std::size_t>(picture.Height()), 0);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (Alpha(picture.At(x, y)) == 0) {
                bits[static_cast<std::size_t>(y * stride + x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
    }
    return BitmapHandle(::CreateBitmap(picture.Width(), picture.Height(), 1, 1, bits.data()));
}

Bitmap FromHBitmap(HBITMAP handle) {
    BITMAP header{};
    if (!handle || !::GetObjectW(handle, sizeof(header), &header)) return {};
    Bitmap bitmap(header.bmWidth, std::abs(header.bmHeight));
    BITMAPINFO info = TopDown32(bitmap.Width(), bitmap.Height());
    std::vector<Pixel> pixels(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height());
    const WindowDc screen(nullptr);
    if (!::GetDIBits(screen.Get(), handle, 0, static_cast<UINT>(bitmap.Height()), pixels.data(), &info,
                     DIB_RGB_COLORS)) {
        return bitmap;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            bitmap.Set(x, y, pixels[static_cast<std::size_t>(y) * bitmap.Width() + x] & 0x00FFFFFF);
        }
    }
    return bitmap;
}

void BlendPicture(HDC dc, int x, int y, const AlphaBitmap& picture) {
    const BitmapHandle bitmap = ToHBitmap(picture);
    const MemoryDc source(::CreateCompatibleDC(dc));
    if (!bitmap || !source) return;
    const SelectScope select(source.Get(), bitmap.Get());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // gdi32's own export, the same function as msimg32's AlphaBlend: msimg32
    // is no KnownDLL, and one fewer DLL to load.
    ::GdiAlphaBlend(dc, x, y, picture.Width(), picture.Height(), source.Get(), 0, 0, picture.Width(),
                    picture.Height(), blend);
}

IconHandle AssociatedIcon(const std::u16string& path) {
    // The shell may write the path of the file that supplied the icon back
    // into the argument, so it gets a buffer of its own with room for it.
    std::vector<wchar_t> buffer(std::max<std::size_t>(MAX_PATH, path.size() + 1), L'\0');
    std::copy(path.begin(), path.end(), buffer.begin());
    WORD index = 0;
    return IconHandle(::ExtractAssociatedIconW(::GetModuleHandleW(nullptr), buffer.data(), &index));
}

SIZE IconSize(HICON icon) {
    ICONINFO parts{};
    if (!icon || !::GetIconInfo(icon, &parts)) return {};
    // GetIconInfo hands over copies of the icon's bitmaps; they are ours to free.
    const BitmapHandle colour(parts.hbmColor);
    const BitmapHandle mask(parts.hbmMask);
    BITMAP header{};
    if (colour && ::GetObjectW(colour.Get(), sizeof(header), &header)) return {header.bmWidth, header.bmHeight};
    // A monochrome icon's mask holds both halves.
    if (mask && ::GetObjectW(mask.Get(), sizeof(header), &header)) return {header.bmWidth, header.bmHeight / 2};
    return {};
}

AlphaBitmap IconPicture(HICON icon, int width, int height) {
    if (!icon || width <= 0 || height <= 0) return {};
    // Drawn once over white and once over black: what changes with the
    // background shows through. GDI documents no alpha of its own in the
    // target, so the transparency is measured rather than read back: over
    // white a channel is colour + 255 - alpha, over black it is colour. An
    // icon without alpha is drawn through its mask, so its transparency is
    // the mask's.
    const Bitmap overWhite = DrawnOver(icon, width, height, kWhite);
    const Bitmap overBlack = DrawnOver(icon, width, height, 0);
    AlphaBitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel white = overWhite.At(x, y);
            const Pixel black = overBlack.At(x, y);
            // The smallest channel difference, so every premultiplied channel
            // stays within 0..alpha and the picture over white is the icon
            // over white exactly. A pixel the icon inverts (white over black)
            // counts as opaque in its colour over white.
            const int through = std::max(0, std::min({Red(white) - Red(black), Green(white) - Green(black),
                                                      Blue(white) - Blue(black)}));
            const auto less = [through](std::uint8_t value) { return static_cast<std::uint8_t>(value - through); };
            picture.Set(x, y, MakeArgb(static_cast<std::uint8_t>(255 - through), less(Red(white)), less(Green(white)),
                                       less(Blue(white))));
        }
    }
    return picture;
}

AlphaBitmap FileIconPicture(const std::u16string& path) {
    const IconHandle icon = AssociatedIcon(path);
    if (!icon) return {};
    const SIZE size = IconSize(icon.Get());
    return IconPicture(icon.Get(), size.cx, size.cy);
}

PictureSet EntryPictures(const std::u16string& path) { return PictureSet::FromIcon(FileIconPicture(path)); }

}  // namespace tarnlink::win32
