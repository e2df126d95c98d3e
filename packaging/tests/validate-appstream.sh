#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates AppStream metadata strictly, without the network: a metainfo file
# (validate FILE) or an installed tree (validate-tree DIR). The metainfo names
# its developer with AppStream 1.0's <developer> element, which replaced
# <developer_name>. AppStream before 1.0 (0.16 on Debian 12) does not know the
# element and reports it as an unknown tag: there that report, and no other,
# passes.
# Usage: validate-appstream.sh validate|validate-tree PATH
set -uo pipefail
command=$1 path=$2

report=$(appstreamcli "$command" --no-net --strict "$path" 2>&1)
status=$?
echo "$report"
[[ $status -eq 0 ]] && exit 0

version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
if [[ ${version%%.*} =~ ^[0-9]+$ && ${version%%.*} -lt 1 ]]; then
    issues=$(grep -E '^[[:space:]]*[EWIP]: ' <<<"$report")
    unknown_developer=$(grep -E ': unknown-tag developer$' <<<"$issues")
    if [[ -n "$unknown_developer" && "$issues" == "$unknown_developer" ]]; then
        echo "passes: AppStream $version knows no <developer> element, and reports nothing else"
        exit 0
    fi
fi
echo "FAIL: appstreamcli $command rejects $path (AppStream $version)"
exit 1
