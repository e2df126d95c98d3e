# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run with cmake -P before a cross build's generators: an empty scratch folder
# SCRATCH with the display font FONT copied to FONT_COPY, as artgen expects it,
# so that no file of an earlier run can stand in for one not made.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/Sfx")
get_filename_component(font_dir "${FONT_COPY}" DIRECTORY)
file(MAKE_DIRECTORY "${font_dir}")
file(COPY_FILE "${FONT}" "${FONT_COPY}")
