#!/usr/bin/env bash
# Copyright 2026, The Quillfen developers. All rights reserved.
# What the program says on the terminal: --version, --help, an unknown option, and no display
# to open windows on (one line, not Qt's abort).
set -uo pipefail
program=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$program" --version) || fail "--version exits $?"
[ "$out" = "quillfen $version" ] || fail "--version says '$out'"
out=$("$program" --help) || fail "--help exits $?"
echo "$out" | grep -q "^Usage: quillfen" || fail "--help says '$out'"
"$program" --frobnicate >/dev/null 2>&1 && fail "an unknown option is accepted"

err=$(env -u WAYLAND_DISPLAY DISPLAY=:9999 QT_QPA_PLATFORM=xcb timeout 20 "$program" \
	2>&1 >/dev/null)
status=$?
[ $status -eq 1 ] || fail "without a display it exits $status: $err"
[ "$(echo "$err" | wc -l)" -eq 1 ] || fail "without a display it says more than one line: $err"
echo "$err" | grep -q "cannot open windows" || fail "without a display it says '$err'"
echo "command line ok"
