# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures as plain RGB bytes: X window dumps and PNG files in, PNG files out."""

import struct
import subprocess
import zlib

# Debian's ImageMagick; another program called convert may come first on the PATH.
IMAGEMAGICK_CONVERT = "/usr/bin/convert"

XWD_HEADER_FORMAT = ">25I"
XWD_HEADER_BYTES = struct.calcsize(XWD_HEADER_FORMAT)
XWD_COLORMAP_ENTRY_BYTES = 12
XWD_Z_PIXMAP = 2
XWD_LSB_FIRST = 0
XWD_TRUE_COLOUR_MASKS = (0xFF0000, 0x00FF00, 0x0000FF)
XWD_BITS_PER_PIXEL = 32
PNG_COMPRESSION_LEVEL = 3


class Image:
    """A picture of width x height pixels, three bytes (R, G, B) a pixel, row after row."""

    def __init__(self, width, height, rgb, alpha=None):
        if len(rgb) != width * height * 3:
            raise ValueError("pixel data does not fit %d x %d" % (width, height))
        self.width = width
        self.height = height
        self.rgb = bytes(rgb)
        self.alpha = bytes(alpha) if alpha is not None else None

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    def opacity(self, x, y):
        return 255 if self.alpha is None else self.alpha[y * self.width + x]

    def row_bytes(self, y, x=0, count=None):
        count = self.width - x if count is None else count
        start = (y * self.width + x) * 3
        return self.rgb[start:start + count * 3]

    def crop(self, x, y, width, height):
        rows = [self.row_bytes(y + r, x, width) for r in range(height)]
        return Image(width, height, b"".join(rows))

    def save_png(self, path):
        stride = self.width * 3
        raw = b"".join(b"\x00" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        eight_bit_rgb = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", eight_bit_rgb))
            out.write(chunk(b"IDAT", zlib.compress(raw, PNG_COMPRESSION_LEVEL)))
            out.write(chunk(b"IEND", b""))


def image_from_xwd(data):
    """Reads the dump `xwd` writes of a 24-bit true-colour window."""
    header = struct.unpack(XWD_HEADER_FORMAT, data[:XWD_HEADER_BYTES])
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order,
     _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual_class,
     red_mask, green_mask, blue_mask, _bits_per_rgb, _entries, colour_count) = header[:20]
    if (pixmap_format != XWD_Z_PIXMAP or bits_per_pixel != XWD_BITS_PER_PIXEL
            or (red_mask, green_mask, blue_mask) != XWD_TRUE_COLOUR_MASKS):
        raise ValueError("expected a 32-bit true-colour ZPixmap dump, got header %r" % (header,))
    start = header_size + colour_count * XWD_COLORMAP_ENTRY_BYTES
    rows = [data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4] for y in range(height)]
    pixels = b"".join(rows)
    # Each pixel is one 32-bit word holding 0x00RRGGBB in the dump's byte order.
    red, green, blue = (2, 1, 0) if byte_order == XWD_LSB_FIRST else (1, 2, 3)
    rgb = bytearray(width * height * 3)
    rgb[0::3] = pixels[red::4]
    rgb[1::3] = pixels[green::4]
    rgb[2::3] = pixels[blue::4]
    return Image(width, height, rgb)


def image_from_png(path):
    """Decodes a PNG with ImageMagick into colour and opacity."""
    size = subprocess.run([IMAGEMAGICK_CONVERT, "png:" + str(path), "-format", "%w %h", "info:"],
                          check=True, capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    rgba = subprocess.run([IMAGEMAGICK_CONVERT, "png:" + str(path), "-depth", "8", "rgba:-"],
                          check=True, capture_output=True).stdout
    rgb = bytearray(width * height * 3)
    rgb[0::3] = rgba[0::4]
    rgb[1::3] = rgba[1::4]
    rgb[2::3] = rgba[2::4]
    return Image(width, height, rgb, rgba[3::4])


def close_colours(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))
