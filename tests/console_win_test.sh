#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the console check (console_check_win.cpp) under Wine in a detached tmux session of
# 80 by 25, whose pane gives Wine a console; prints its report and ends with its status.
# The consoles of their own that the check starts can be read back only on a display, the
# one of Wine's desktop: make test-windows runs the suite on one of Xvfb.
#   console_win_test.sh EMULATOR CHECK_EXE PROGRAM_EXE CRASH_PROBE_EXE WORK_DIR
# A tmux server of its own (-L), with no user configuration, ended when the check is done.
set -u
emulator=$1 check=$2 program=$3 probe=$4 work=$5
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed (Debian: apt-get install tmux)"
  exit 1
fi
if [ -z "${DISPLAY-}" ]; then
  echo "no display (DISPLAY): run the suite under xvfb-run, as make test-windows does"
  exit 1
fi
mkdir -p "$work"
rm -f "$work/report.txt" "$work/status"
socket="springrate-console-$$"
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s check \
  "'$emulator' '$check' '$program' '$(winepath -w "$work/report.txt" 2>/dev/null)' '$probe'; echo \$? > '$work/status'"
i=0
while [ ! -s "$work/status" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
screen=$(tmux -L "$socket" capture-pane -p -t check 2>/dev/null)
tmux -L "$socket" kill-server 2>/dev/null
if [ ! -s "$work/status" ]; then
  echo "the console check did not end within 60 s; the pane showed:"
  echo "$screen"
  exit 1
fi
cat "$work/report.txt" 2>/dev/null || echo "no report; the pane showed:
$screen"
exit "$(cat "$work/status")"
