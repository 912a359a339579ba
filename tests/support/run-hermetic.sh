#!/bin/sh
# Makes the run's own folders (the runtime folder must be private), then runs the test.
run="$1"; shift
rm -rf "$run"
mkdir -p "$run/runtime" "$run/cache" "$run/config" "$run/share" "$run/tmp"
chmod 700 "$run/runtime"
exec "$@"
