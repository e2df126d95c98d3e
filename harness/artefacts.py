# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where a run keeps its screenshots, logs and recordings: a folder of the build tree."""

import os
import shutil

# The suite's artefact folder, set by its CMake registration.
ARTEFACTS_VARIABLE = "AEROLUME_ARTEFACTS"


class Artefacts:
    """Numbered screenshots and other files of one test, in a folder emptied at the start."""

    def __init__(self, folder):
        self.folder = folder
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.count = 0

    @classmethod
    def for_test(cls, name):
        """The folder `name` under the suite's artefact folder."""
        return cls(os.path.join(os.environ[ARTEFACTS_VARIABLE], name))

    def path(self, name):
        return os.path.join(self.folder, name)

    def folder_for(self, name):
        """A sub-folder, made if needed, for example the logs of one game."""
        path = self.path(name)
        os.makedirs(path, exist_ok=True)
        return path

    def keep(self, image, label):
        """Saves a picture as the next numbered PNG; returns its path."""
        self.count += 1
        path = self.path("%03d-%s.png" % (self.count, label))
        image.save_png(path)
        return path
