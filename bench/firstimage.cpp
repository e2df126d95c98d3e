// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into a program (LD_PRELOAD) to tell when it hands the X server its
// first image: Qt's xcb back end puts every window picture through MIT-SHM.
// On that first call it prints the wall-clock time and the image's size to
// standard error, and, with AEROLUME_FIRST_IMAGE_EXIT set, ends the program
// once the server has the image, so that runs can follow each other quickly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {
using PutImage = xcb_void_cookie_t (*)(xcb_connection_t *, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t, uint16_t,
    uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t);

constexpr char ShmLibrary[] = "libxcb-shm.so.0";
constexpr char PutImageName[] = "xcb_shm_put_image";

bool seenBefore = false;

// The real call. The library is loaded by then; where only Qt's platform
// plugin, loaded into a scope of its own, needs it, the next definition after
// this one is not in the global scope, and the library is asked for by name.
PutImage realPutImage()
{
    if (void *next = dlsym(RTLD_NEXT, PutImageName))
        return reinterpret_cast<PutImage>(next);
    void *library = dlopen(ShmLibrary, RTLD_NOW | RTLD_NOLOAD);
    return library ? reinterpret_cast<PutImage>(dlsym(library, PutImageName)) : nullptr;
}

double epochSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
}

extern "C" xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t *connection, xcb_drawable_t drawable, xcb_gcontext_t gc,
    uint16_t totalWidth, uint16_t totalHeight, uint16_t srcX, uint16_t srcY, uint16_t srcWidth, uint16_t srcHeight,
    int16_t dstX, int16_t dstY, uint8_t depth, uint8_t format, uint8_t sendEvent, uint32_t segment, uint32_t offset)
{
    static const PutImage next = realPutImage();
    if (!next) {
        std::fprintf(stderr, "%s not found\n", PutImageName);
        _exit(1);
    }
    const xcb_void_cookie_t cookie = next(connection, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth,
        srcHeight, dstX, dstY, depth, format, sendEvent, segment, offset);
    if (seenBefore)
        return cookie;
    seenBefore = true;
    // Stamped once the request has left for the server, as the game sees it.
    xcb_flush(connection);
    std::fprintf(stderr, "first image %.6f %dx%d\n", epochSeconds(), srcWidth, srcHeight);
    if (std::getenv("AEROLUME_FIRST_IMAGE_EXIT")) {
        // The server answers this only after it has taken the image in.
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        std::fflush(stderr);
        _exit(0);
    }
    return cookie;
}
