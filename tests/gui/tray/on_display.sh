#!/bin/sh
# Runs a display test on the display it was given, or on a virtual one of its
# own when there is none (several xvfb-run -a started at once can race for
# the same display number).
if [ -n "$DISPLAY" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
