# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the package checks.

# find_debs DIR sets package_deb and dbgsym_deb to the package and its
# debug-symbol package in DIR, told apart by the field dh_gencontrol gives a
# debug-symbol package, and fails unless DIR holds one of each and nothing else.
find_debs() {
    local dir=$1 deb packages=0 dbgsyms=0
    package_deb="" dbgsym_deb=""
    for deb in "$dir"/*.deb; do
        [[ -f "$deb" ]] || continue
        if [[ $(dpkg-deb -f "$deb" Auto-Built-Package) == debug-symbols ]]; then
            dbgsym_deb=$deb dbgsyms=$((dbgsyms + 1))
        else
            package_deb=$deb packages=$((packages + 1))
        fi
    done
    if [[ $packages -ne 1 || $dbgsyms -ne 1 ]]; then
        echo "FAIL: expected a package and its debug-symbol package in $dir, found:" "$dir"/*.deb
        return 1
    fi
}

# release_cxxflags ARCH prints the compiler flags this Debian release builds
# its packages with for ARCH (`DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags`), on one line; without dpkg-buildflags, Debian 12's
# hardening set, which the build takes then (cmake/Hardening.cmake).
release_cxxflags() {
    if command -v dpkg-buildflags >/dev/null; then
        DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_HOST_ARCH=$1 dpkg-buildflags --get CXXFLAGS 2>/dev/null
    else
        echo "-fstack-protector-strong -Wformat -Werror=format-security"
    fi
}
