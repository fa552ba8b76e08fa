#!/bin/sh
# SPDX-License-Identifier: MIT
# The program for node on a pseudo-terminal (script(1) gives it one, as a user's terminal
# would): it takes TERM and NO_COLOR from the environment it was started with.
#   node_terminal_check.sh PROGRAM_AS_STARTED
# NO_COLOR=1 clears the screen without colours; TERM=dumb writes no control sequence at
# all. (That the screen is set up without them is controls_on_a_terminal_under_node.)
run=$1
command -v script >/dev/null || { echo "script(1) is missing (util-linux)"; exit 1; }
esc=$(printf '\033')
on_terminal() {
  env "$@" script -qec "printf '\n\n\n' | '$run'" /dev/null </dev/null
}
status=0
# check NAME OUTPUT WANTED WHAT-IS-WANTED [UNWANTED WHAT-IS-UNWANTED]: grep patterns
check() {
  printf '%s' "$2" | grep -q "$3" || { echo "$1: $4 missing"; status=1; }
  if [ -n "$5" ] && printf '%s' "$2" | grep -q "$5"; then echo "$1: $6 written"; status=1; fi
}
colours="$esc\[[49][0-9]m"
no_colour=$(on_terminal TERM=xterm NO_COLOR=1)
check "NO_COLOR=1" "$no_colour" "$esc\[2J" "the clear" "$colours" "a colour"
dumb=$(on_terminal TERM=dumb NO_COLOR=)
check "TERM=dumb" "$dumb" "Spring constant = 105.398 lb/in" "the result" "$esc" "a control sequence"
[ $status -eq 0 ] && echo "TERM and NO_COLOR taken from node's environment"
exit $status
