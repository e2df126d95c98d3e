// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every sound of Aerolume into a folder: music as WAV (encoded to MP3
// by make-sounds.sh) and the effects as final 16-bit WAV files.
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "effects.hpp"
#include "songs.hpp"
#include "wav.hpp"

namespace {

struct Asset {
    const char *fileName;
    std::function<sfx::Buffer()> render;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<Asset> assets = {
        { "Sorlabelles.wav", [] { return sfx::renderSong(sfx::sorlabelles()); } },
        { "Stealth.wav", [] { return sfx::renderSong(sfx::stealth()); } },
        { "Moon.wav", [] { return sfx::renderSong(sfx::moon()); } },
        { "Sun.wav", [] { return sfx::renderSong(sfx::sun()); } },
        { "Love.wav", sfx::loveShot },
        { "Lightning.wav", sfx::lightningShot },
        { "Nightmare.wav", sfx::nightmareShot },
        { "Daymare.wav", sfx::daymareShot },
        { "Vanish.wav", sfx::vanish },
    };

    // The songs take a while each; render everything side by side.
    std::vector<char> ok(assets.size(), 0);
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < assets.size(); ++i)
        workers.emplace_back([&, i] { ok[i] = sfx::writeWav(dir + "/" + assets[i].fileName, assets[i].render()); });
    for (std::thread &w : workers)
        w.join();

    int failures = 0;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        if (!ok[i]) {
            std::fprintf(stderr, "could not write %s/%s\n", dir.c_str(), assets[i].fileName);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
