// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QScopedArrayPointer>
#include <QVector>
#include <QtTest/qtestcase.h>

// What QCOMPARE prints for a vector, so that a failed comparison of two shows
// both in full; without it Qt says only that they differ. QCOMPARE finds it by
// argument-dependent lookup, which searches QVector's namespace: this one.
template <typename T> char *toString(const QVector<T> &values)
{
    // Each element as QtTest prints it, or by a toString of its own.
    using QTest::toString;
    QByteArray text("QVector(");
    for (int i = 0; i < values.size(); ++i) {
        const QScopedArrayPointer<char> element(toString(values.at(i)));
        if (i > 0)
            text += ", ";
        text += element ? element.data() : "?";
    }
    text += ')';
    return qstrdup(text.constData());
}
