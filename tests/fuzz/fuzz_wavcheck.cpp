// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds each input to the check that an effect file is a complete WAV file.
// The bytes are not copied: a read one byte past them is AddressSanitizer's,
// where a copy's spare capacity would hide it.
#include "soundfiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    SoundFiles::isCompleteWav(bytes);
    return 0;
}
