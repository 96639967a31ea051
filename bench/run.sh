#!/usr/bin/env bash
# Builds the benchmark and runs it on the terminal's local server, making the benchmark database
# first when it does not exist yet. Arguments go to tezgo_bench: --satis N (sales, default 300),
# --tekrar N (repeats of the other figures, default 30), --sure N (seconds the eight counters
# sell for, default 30), --grup NAME (only that group of figures;
# may be given more than once; all groups without it).
source "$(dirname "$0")/../scripts/common.sh"
install_packages
cmake -S "$TEZGO_ROOT" -B "$TEZGO_BUILD" -G Ninja -DTEZGO_BUILD_BENCH=ON >/dev/null
cmake --build "$TEZGO_BUILD" -j "${TEZGO_JOBS:-$(nproc)}" --target tezgo_bench
start_server
export TEZGO_BENCH_DB=${TEZGO_BENCH_DB:-Korvalis_Bench}
if [ "$(psql_db postgres -tAc "SELECT 1 FROM pg_database WHERE datname = '$TEZGO_BENCH_DB'")" != 1 ]; then
    bash "$TEZGO_ROOT/bench/generate.sh"
fi
exec "$TEZGO_BUILD/bench/tezgo_bench" "$@"
