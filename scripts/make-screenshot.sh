#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/screen.png: the real screen of springrate in xterm, after a run with the
# default answers. Needs (Debian): xvfb xterm tmux imagemagick x11-utils fonts-dejavu-core.
# The program runs in tmux inside xterm, so that the answers can be typed with send-keys;
# xterm draws every cell, the screenshot is of the xterm window alone.
# xterm announces itself as xterm-256color and tmux is told it has 256 colours (-2): with
# the plain "xterm" entry (8 colours) tmux draws bright yellow as bold yellow until its
# query of the terminal's features is answered, so the lines drawn before the answer came
# out bold in some runs and not in others.
#   scripts/make-screenshot.sh [path-to-springrate]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/springrate}")
[ -x "$program" ] || { echo "build the program first (make build)" >&2; exit 1; }

display=:$((90 + RANDOM % 9))
socket=screenshot-$$
work=$(mktemp -d)
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  kill "${xterm_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

printf 'set -g status off\n' > "$work/tmux.conf"
# After the run the screen stays as the program left it until the screenshot is taken.
printf '#!/bin/sh\n"%s"\nread _\n' "$program" > "$work/run"
chmod +x "$work/run"

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.05; done

DISPLAY=$display xterm -tn xterm-256color -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 13 \
  -bg black -fg grey90 -title springrate \
  -e tmux -2 -L "$socket" -f "$work/tmux.conf" new-session -s main "$work/run" &
xterm_pid=$!

# Waits, within ten seconds, until the pane's text satisfies a grep pattern.
wait_for() {
  for _ in $(seq 200); do
    tmux -L "$socket" capture-pane -p -t main 2>/dev/null | grep -q "$1" && return 0
    sleep 0.05
  done
  echo "timed out waiting for: $1" >&2
  exit 1
}
wait_for 'Outside diameter of spring \[1.34 in\] ?'
tmux -L "$socket" send-keys -t main Enter
wait_for 'Wire diameter \[0.157 in\] ?'
tmux -L "$socket" send-keys -t main Enter
wait_for 'Compressed length of spring \[1.1 in\] ?'
tmux -L "$socket" send-keys -t main Enter
wait_for 'Spring constant = 105.398 lb/in'
sleep 0.3  # let xterm draw the last line

window=$(DISPLAY=$display xwininfo -root -tree | awk '/"springrate"/ {print $1; exit}')
DISPLAY=$display import -window "$window" docs/screen.png
echo "wrote docs/screen.png"
