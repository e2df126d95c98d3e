// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every sound of Aerolume into a folder: music as WAV (encoded to MP3
// by make-sounds.sh) and the effects as final 16-bit WAV files.
// `sfxgen --effects-only OUTPUT_DIR` leaves out the music, which takes minutes
// on a software CPU when the effects are checked there.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "effects.h"
#include "songs.h"
#include "wav.h"

namespace {

struct Asset {
    const char *fileName;
    std::function<sfx::Buffer()> render;
    bool isMusic;
};

const char EffectsOnlyOption[] = "--effects-only";

} // namespace

int main(int argc, char **argv)
{
    const bool effectsOnly = argc == 3 && std::strcmp(argv[1], EffectsOnlyOption) == 0;
    if (argc != 2 && !effectsOnly) {
        std::fprintf(stderr, "usage: %s [%s] OUTPUT_DIR\n", argv[0], EffectsOnlyOption);
        return 2;
    }
    const std::string dir = argv[argc - 1];
    const std::vector<Asset> allAssets = {
        { "Sorlabelles.wav", [] { return sfx::renderSong(sfx::Sorlabelles); }, true },
        { "Stealth.wav", [] { return sfx::renderSong(sfx::Stealth); }, true },
        { "Moon.wav", [] { return sfx::renderSong(sfx::Moon); }, true },
        { "Sun.wav", [] { return sfx::renderSong(sfx::Sun); }, true },
        { "Love.wav", sfx::loveShot, false },
        { "Lightning.wav", sfx::lightningShot, false },
        { "Nightmare.wav", sfx::nightmareShot, false },
        { "Daymare.wav", sfx::daymareShot, false },
        { "Vanish.wav", sfx::vanish, false },
    };
    std::vector<Asset> assets;
    for (const Asset &asset : allAssets)
        if (!(effectsOnly && asset.isMusic))
            assets.push_back(asset);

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
