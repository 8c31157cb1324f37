#include "core/picture/DesignPictures.h"

namespace tarnlink {

Bitmap FromPixelArt(const PixelArt& art) {
    Bitmap bitmap(16, 16, kTransparentPixel);
    for (int y = 0; y < 16; ++y) {
        const std::string_view row = art[static_cast<std::size_t>(y)];
        for (int x = 0; x < 16 && x < static_cast<int>(row.size()); ++x) {
            for (const PaletteEntry& entry : kPixelArtPalette) {
                if (entry.symbol == row[static_cast<std::size_t>(x)]) bitmap.Set(x, y, entry.pixel);
            }
        }
    }
    return bitmap;
}

}  // namespace tarnlink
