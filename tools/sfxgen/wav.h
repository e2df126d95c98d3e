// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "dsp.h"

namespace sfx {

// Writes 16-bit signed PCM, mono, 44.1 Hz: the format QSound plays directly.
bool writeWav(const std::string &path, const Buffer &samples);

} // namespace sfx
