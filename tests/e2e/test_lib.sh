#!/usr/bin/env bash
# The helpers themselves: a wait gives up only once its whole deadline has passed
# (no X server needed).
source "$(dirname "$0")/lib.sh"

_never() { return 1; }

for t in 0.3 2.5 3; do
    check "wait_until $t gives up no sooner than $t s after it began"
    start=$(date +%s%N)
    wait_until "$t" _never && fail "wait_until $t succeeded on a command that always fails"
    took=$(($(date +%s%N) - start))
    want=$(awk -v t="$t" 'BEGIN { printf "%.0f", t * 1e9 }')
    [ "$took" -ge "$want" ] || fail "wait_until $t gave up after $took ns"
done

check "wait_until returns as soon as the command succeeds"
wait_until 20 true || fail "wait_until 20 true failed"

finish
