// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "openglprobe.h"

#include <QtTest>

// Checks that skipUnusedOpenGl() turns on raster-only widgets when no variable in
// OpenGlIntegrationVariables is set, and leaves the attribute and the variable alone when one is.
// Environment and attribute belong to the whole process, so both are reset around every test row.
class OpenGlProbeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void userChoiceWins_data();
    void userChoiceWins();
    void unchosenMeansRasterOnly();
};

void OpenGlProbeTest::init()
{
    // Also drops values inherited from the calling shell, which would count as a user's choice.
    for (const char *variable : OpenGlIntegrationVariables)
        qunsetenv(variable);
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets, false);
}

void OpenGlProbeTest::cleanup() { init(); }

void OpenGlProbeTest::userChoiceWins_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("chosen");
    // Four rows per variable, each setting just that one, so any single variable must suffice.
    for (const char *variable : OpenGlIntegrationVariables) {
        const QByteArray name(variable);
        QTest::addRow("%s GLX", variable) << name << QByteArray("xcb_glx");
        QTest::addRow("%s EGL", variable) << name << QByteArray("wayland-egl");
        QTest::addRow("%s none", variable) << name << QByteArray("none");
        // Set but empty: Qt then probes as it does by default.
        QTest::addRow("%s empty", variable) << name << QByteArray("");
    }
}

void OpenGlProbeTest::userChoiceWins()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, chosen);
    qputenv(variable.constData(), chosen);
    skipUnusedOpenGl();
    QVERIFY(!QApplication::testAttribute(Qt::AA_ForceRasterWidgets));
    QCOMPARE(qgetenv(variable.constData()), chosen);
}

void OpenGlProbeTest::unchosenMeansRasterOnly()
{
    skipUnusedOpenGl();
    QVERIFY(QApplication::testAttribute(Qt::AA_ForceRasterWidgets));
    // The decision may show only in the attribute; a variable left set fails under its own name.
    for (const char *variable : OpenGlIntegrationVariables)
        QVERIFY2(!qEnvironmentVariableIsSet(variable), variable);
}

// The attribute functions are static, so no QApplication or display is needed.
QTEST_GUILESS_MAIN(OpenGlProbeTest)
#include "tst_openglprobe.moc"
