#!/usr/bin/env bash
# Copyright 2026, The Quillfen developers. All rights reserved.
# Installs the build into a folder of its own and checks what a desktop reads from it.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$prefix/bin/quillfen" ] || fail "no bin/quillfen"
desktop=$prefix/share/applications/quillfen.desktop
[ -f "$desktop" ] || fail "no desktop entry"
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml 2>/dev/null) || fail "no metainfo"
[ "$(echo "$metainfo" | wc -l)" -eq 1 ] || fail "more than one metainfo: $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ "$launchable" = "$(basename "$desktop")" ] || fail "metainfo launches '$launchable'"
binary=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
[ -x "$prefix/bin/$binary" ] || fail "metainfo names binary '$binary'"
grep -q "^Exec=$binary\$" "$desktop" || fail "desktop entry starts another program"
echo "installed layout ok"
