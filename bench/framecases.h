// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// One kind of frame the game paints, set up so that every frame costs the same
// and can be repeated as often as a measurement needs.
class FrameCase {
public:
    virtual ~FrameCase() = default;
    virtual void paintFrame() = 0;
    // Empty while the frames show what the case claims; otherwise what went wrong.
    virtual QString brokenPremise() const { return QString(); }
    // What the frames show, for the report.
    virtual QString scene() const = 0;
};

// The case names, in the order the report lists them: the floor first, as
// every other case is measured against it.
QStringList frameCaseNames();
// Null for an unknown name.
std::unique_ptr<FrameCase> makeFrameCase(const QString &name);
