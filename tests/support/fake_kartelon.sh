#!/bin/sh
# Stands in for the bill-integration program in tests: arguments "bill ID, device number" for a
# payment, and "iade" after them for a refund. It is driven by files in $FAKE_KARTELON_DIR:
#   args         every run appends its arguments, one a line, and a line "." after them
#   hold         while this file exists the run waits (a run under way)
#   sql          run with psql on $FAKE_KARTELON_CONNINFO before the end; :id is the bill ID
#   code.<ID>    the exit code for that bill, else
#   code         the exit code for every bill (0 when missing); "crash" ends the run by a signal
dir=${FAKE_KARTELON_DIR:?}
{
    for arg in "$@"; do
        printf '%s\n' "$arg"
    done
    echo .
} >>"$dir/args"
while [ -e "$dir/hold" ]; do
    sleep 0.05
done
if [ -f "$dir/sql" ]; then
    psql "$FAKE_KARTELON_CONNINFO" -X -q -v ON_ERROR_STOP=1 -v id="$1" -f "$dir/sql" >/dev/null || exit 98
fi
code=0
if [ -f "$dir/code.$1" ]; then
    code=$(cat "$dir/code.$1")
elif [ -f "$dir/code" ]; then
    code=$(cat "$dir/code")
fi
if [ "$code" = crash ]; then
    kill -KILL $$
fi
exit "$code"
