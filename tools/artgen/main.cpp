// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Paints all of Aerolume's pictures into a resource folder: artgen <res folder>.
// The display font is read from <res folder>/Fonts/penwhirl.ttf.
#include "artsets.h"
#include "paintkit.h"

#include <QGuiApplication>

#include <cstdio>

// Exits with 2 for a wrong call, 1 when a folder, the font or a picture fails, and 0 only when
// every set was written.
int main(int argc, char *argv[])
{
    // Must exist before the font is loaded or any text is painted, since Qt's font database needs
    // a running application object.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: artgen <res folder>\n");
        return 2;
    }
    const QDir res(args.at(1));
    // mkpath also succeeds when the folder is already there, so repeated runs work.
    if (!res.mkpath(QStringLiteral("Img")) || !res.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "artgen: cannot create the output folders\n");
        return 1;
    }
    // Loaded before any painting, because displayFont takes its family from here.
    if (!art::loadDisplayFont(res.filePath(QStringLiteral("Fonts/penwhirl.ttf")))) {
        std::fprintf(
            stderr, "artgen: cannot load %s\n", qPrintable(res.filePath(QStringLiteral("Fonts/penwhirl.ttf"))));
        return 1;
    }
    const QDir images(res.filePath(QStringLiteral("Img")));
    const QDir icons(res.filePath(QStringLiteral("icons")));
    bool ok = art::writeHeroes(images);
    // The call stands before `&& ok` on purpose: the other way round, one failed set would
    // short-circuit the rest and leave them unpainted.
    ok = art::writeEnemies(images) && ok;
    ok = art::writeBeams(images) && ok;
    ok = art::writeSceneries(images) && ok;
    ok = art::writeScreens(images) && ok;
    ok = art::writeEmblems(images, icons) && ok;
    if (!ok) {
        std::fprintf(stderr, "artgen: some pictures could not be written\n");
        return 1;
    }
    return 0;
}
