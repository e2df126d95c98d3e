# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Qt compile definitions every C++ target of the project builds with: no
# API older than Qt 5.15, no implicit conversions between QString, QByteArray
# and char pointers, no narrowing in connect(), no plain keywords (signals,
# slots, emit) that clash with other libraries, and QStringBuilder for string
# concatenation. Included by the game and by the generators, which also build
# on their own.
set(AEROLUME_QT_DEFINITIONS
    QT_DISABLE_DEPRECATED_BEFORE=0x050F00
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_KEYWORDS
    QT_USE_QSTRINGBUILDER)
