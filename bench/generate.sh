#!/usr/bin/env bash
# Creates the benchmark database "Korvalis_Bench" on the terminal's local server: the schema and
# server routines of db/ with two years of a busy café (bench/generate.sql). An existing
# benchmark database is dropped first. TEZGO_BENCH_SEED (0 to 1) and TEZGO_BENCH_DAYS change the
# data; the same seed on the same day gives the same rows.
source "$(dirname "$0")/../scripts/common.sh"
BENCH_DB=${TEZGO_BENCH_DB:-Korvalis_Bench}
SEED=${TEZGO_BENCH_SEED:-0.42}
DAYS=${TEZGO_BENCH_DAYS:-730}

start_server
SECONDS=0
psql_db postgres -c "DROP DATABASE IF EXISTS \"$BENCH_DB\" WITH (FORCE)"
create_database "$BENCH_DB" schema.sql functions.sql
psql_db "$BENCH_DB" -1 -v seed="$SEED" -v days="$DAYS" -f "$TEZGO_ROOT/bench/generate.sql" >/dev/null
# Statistics and the visibility map, as on a database that autovacuum has caught up with; by the
# superuser, since the shared catalogs are not the owner's to vacuum.
psql -X -q -v ON_ERROR_STOP=1 -U "$TEZGO_SUPERUSER" -d "$BENCH_DB" -c "VACUUM (ANALYZE)"
psql_db "$BENCH_DB" -At -F ' ' -c "SELECT 'fişler:', (SELECT count(*) FROM A_Adisyon),
    'satırlar:', (SELECT count(*) FROM A_AdsSatir), 'ürünler:', (SELECT count(*) FROM URUN),
    'müşteri hareketleri:', (SELECT count(*) FROM A_MusIslem),
    'hareketli müşteriler:', (SELECT count(DISTINCT KODU) FROM A_MusIslem), 'LOG:', (SELECT count(*) FROM LOG),
    'iadeler:', (SELECT count(*) FROM A_AdsIade), 'silinen fişler:', (SELECT count(*) FROM A_SilAdisyon)"
echo "\"$BENCH_DB\" ${SECONDS} saniyede hazırlandı."
