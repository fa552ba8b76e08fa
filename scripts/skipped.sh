#!/bin/sh
# SPDX-License-Identifier: MIT
# Lists the tests that the last ctest run in the build folder $1 skipped, each with its
# reason: the line after GoogleTest's "Skipped", or the text after "SKIPPED:" of a test
# that cannot apply on the target.
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3; reason = "" }
     /: Skipped$/ { getline; reason = $0 }
     /^SKIPPED: / { reason = substr($0, 10) }
     /^Skip regular expression found/ { print "Skipped here: " name ": " reason }' "$log"
