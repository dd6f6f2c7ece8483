#!/bin/sh
# Runs the demonstration program and gives it a click into its inactive child's view, Ctrl+Z,
# keypad *, '/' and Alt+F4, by xdotool on the X server or by its own script offscreen; the
# events it reports from its start on must be the expected ones.
# Usage: windemo.sh WINDEMO EXPECTED xdotool|script
set -e
demo=$1; expected=$2; how=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trace=$work/trace
if [ "$how" = script ]; then
    ASAN_OPTIONS=detect_leaks=0 timeout -s KILL 60 "$demo" --trace "$trace" --script
else
    ASAN_OPTIONS=detect_leaks=0 "$demo" --trace "$trace" &
    pid=$!
    i=0
    while ! grep -q '^ready' "$trace" 2>/dev/null; do
        i=$((i + 1)); [ $i -gt 300 ] && { echo "the program did not start"; kill -9 $pid; exit 1; }
        sleep 0.1
    done
    set -- $(grep '^ready' "$trace")
    sleep 0.5
    xdotool mousemove "$2" "$3"
    sleep 0.2
    xdotool click 1
    sleep 0.3
    xdotool key ctrl+z
    sleep 0.2
    xdotool key KP_Multiply
    sleep 0.2
    xdotool key slash
    sleep 0.2
    xdotool key alt+F4
    i=0
    while kill -0 $pid 2>/dev/null; do
        i=$((i + 1)); [ $i -gt 100 ] && { echo "the program did not close"; kill -9 $pid; exit 1; }
        sleep 0.1
    done
    wait $pid
fi
# From the start until the close, without the windows' own start-up.
sed -n '/^ready/,/^close/p' "$trace" | grep -v '^ready' > "$work/got"
if ! diff -u "$expected" "$work/got"; then
    echo "full trace:"; cat "$trace"
    exit 1
fi
echo "1 passed, 0 failed"
