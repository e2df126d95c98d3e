# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures as numpy arrays of RGB pixels: X window dumps and PNG files in (PNG
through Pillow), PNG files out."""

import struct

import numpy
from PIL import Image as PillowImage

XWD_HEADER_FORMAT = ">25I"
XWD_HEADER_BYTES = struct.calcsize(XWD_HEADER_FORMAT)
XWD_COLORMAP_ENTRY_BYTES = 12
XWD_Z_PIXMAP = 2
XWD_LSB_FIRST = 0
XWD_TRUE_COLOUR_MASKS = (0xFF0000, 0x00FF00, 0x0000FF)
XWD_BITS_PER_PIXEL = 32
XWD_PIXEL_BYTES = 4
PNG_COMPRESSION_LEVEL = 3
OPAQUE = 255


class Image:
    """A picture: pixels, an array of height x width x 3 bytes (R, G, B), and, for a
    picture with transparency, alpha, an array of height x width bytes."""

    def __init__(self, pixels, alpha=None):
        if pixels.ndim != 3 or pixels.shape[2] != 3 or pixels.dtype != numpy.uint8:
            raise ValueError("expected height x width x 3 bytes, got %s of %s" % (pixels.shape, pixels.dtype))
        self.pixels = pixels
        self.alpha = alpha

    @property
    def width(self):
        return self.pixels.shape[1]

    @property
    def height(self):
        return self.pixels.shape[0]

    def pixel(self, x, y):
        return tuple(self.pixels[y, x].tolist())

    def opacity(self, x, y):
        return OPAQUE if self.alpha is None else int(self.alpha[y, x])

    def opaque(self):
        """Where the picture is fully opaque, as an array of height x width booleans."""
        if self.alpha is None:
            return numpy.ones(self.pixels.shape[:2], dtype=bool)
        return self.alpha == OPAQUE

    def row_bytes(self, y, x=0, count=None):
        end = self.width if count is None else x + count
        return self.pixels[y, x:end].tobytes()

    def crop(self, x, y, width, height):
        alpha = None if self.alpha is None else self.alpha[y:y + height, x:x + width]
        return Image(self.pixels[y:y + height, x:x + width], alpha)

    def save_png(self, path):
        PillowImage.fromarray(self.pixels, "RGB").save(path, compress_level=PNG_COMPRESSION_LEVEL)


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
    rows = numpy.frombuffer(data, numpy.uint8, height * bytes_per_line, start).reshape(height, bytes_per_line)
    words = rows[:, :width * XWD_PIXEL_BYTES].reshape(height, width, XWD_PIXEL_BYTES)
    # Each pixel is one 32-bit word holding 0x00RRGGBB in the dump's byte order.
    channels = [2, 1, 0] if byte_order == XWD_LSB_FIRST else [1, 2, 3]
    return Image(numpy.ascontiguousarray(words[:, :, channels]))


def image_from_png(path):
    """Decodes a PNG into colour and opacity."""
    with PillowImage.open(path) as png:
        rgba = numpy.asarray(png.convert("RGBA"))
    return Image(numpy.ascontiguousarray(rgba[:, :, :3]), numpy.ascontiguousarray(rgba[:, :, 3]))


def close_colours(a, b, tolerance):
    """Whether two colours (or two arrays of them, pixel by pixel) differ by at most
    `tolerance` in every channel."""
    difference = numpy.abs(numpy.asarray(a, dtype=int) - numpy.asarray(b, dtype=int))
    return (difference <= tolerance).all(axis=-1)
