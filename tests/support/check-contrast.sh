#!/usr/bin/env bash
# Copyright 2026, The Quillfen developers. All rights reserved.
# Runs the contrast check of every scene in one palette: check-contrast.sh TOOL light|dark.
set -uo pipefail
tool=$1
palette=$2
failed=0
while read -r scene; do
	"$tool" --check "$palette" "$scene" || failed=1
done < <("$tool" --list)
exit $failed
