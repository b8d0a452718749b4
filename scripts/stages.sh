# Sourced by scripts/test.sh: runs the test command's stages in lanes that go side by side, and
# prints every stage's time at the end. A lane runs its stages in order and stops at its first
# failure; the other lanes carry on, so one run reports every failing part.
#   stage NAME COMMAND...   runs one stage inside a lane and records its time and result
#   lane NAME FUNCTION      starts FUNCTION in the background, its lines prefixed with [NAME]
#   wait_lanes              waits for every lane, prints the table, fails if any stage failed

stages_dir=$(mktemp -d)
stages_started=$SECONDS
lane_pids=()

stage() {
    local name=$1
    shift
    local start=$SECONDS status=0
    echo "== $name =="
    "$@" || status=$?
    local result=ok
    [ "$status" -eq 0 ] || result="FAILED (exit $status)"
    printf '%s\t%s\t%s\n' "$name" "$((SECONDS - start))" "$result" >>"$stages_dir/times"
    return "$status"
}

lane() {
    local name=$1 body=$2
    echo 1 >"$stages_dir/lane-$name"
    # Each lane has a temporary folder of its own, open to every user as /tmp is (some tests
    # run as another user): the same test under two presets at once must not meet in one folder.
    local tmp
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/pan-dash-$name.XXXXXX")
    chmod 1777 "$tmp"
    echo "$tmp" >>"$stages_dir/tmp-folders"
    (
        set +e
        export TMPDIR="$tmp"
        "$body"
        echo $? >"$stages_dir/lane-$name"
    ) 2>&1 | sed -u "s/^/[$name] /" &
    lane_pids+=($!)
}

print_stage_times() {
    echo
    echo "Stage times (lanes ran side by side; $(nproc) cores):"
    if [ -f "$stages_dir/times" ]; then
        awk -F'\t' '{ printf "  %-24s %6d s  %s\n", $1, $2, $3 }' "$stages_dir/times"
    fi
    printf '  %-24s %6d s\n' "whole command" "$((SECONDS - stages_started))"
}

wait_lanes() {
    local pid failed=0
    for pid in "${lane_pids[@]}"; do
        wait "$pid" || failed=1
    done
    local file
    for file in "$stages_dir"/lane-*; do
        [ "$(cat "$file")" -eq 0 ] || failed=1
    done
    print_stage_times
    local folder
    while read -r folder; do
        rm -rf "$folder"
    done <"$stages_dir/tmp-folders"
    rm -rf "$stages_dir"
    return "$failed"
}
