#!/bin/sh
# Usage: lintian-clean.sh BUILD_DIR SCRATCH_DIR
# The .deb as CPack builds it has nothing lintian counts as an error or a warning.
set -eu
build=$1
scratch=$2
if ! command -v lintian >/dev/null; then
    echo "lintian is not installed: the package is not checked"
    exit 77
fi
rm -rf "$scratch"
mkdir -p "$scratch"
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    exit 1
fi
status=0
lintian --fail-on error,warning "$scratch"/package/*.deb >"$scratch/lintian.txt" 2>&1 || status=$?
grep -v 'running with root privileges' "$scratch/lintian.txt" || true
exit "$status"
