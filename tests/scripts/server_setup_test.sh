#!/usr/bin/env bash
# The set-up's own server, each case on a temporary folder and a free port: a fresh set-up gives
# the terminal a plain login, and a data folder made by the earlier set-up (the terminal's login
# was the cluster's superuser) is moved over with every row kept.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
TMP=$(mktemp -d)
chmod 755 "$TMP"

cleanup() {
    local pid
    for pid in "$TMP"/*/data*/postmaster.pid; do
        [ -f "$pid" ] || continue
        if [ "$(id -u)" = 0 ]; then
            runuser -u postgres -- /usr/lib/postgresql/15/bin/pg_ctl -D "${pid%/*}" -m immediate -w stop
        else
            /usr/lib/postgresql/15/bin/pg_ctl -D "${pid%/*}" -m immediate -w stop
        fi >/dev/null 2>&1 || true
    done
    rm -rf "$TMP"
}
trap cleanup EXIT

free_port() {
    local port
    for port in $(seq 55400 55599); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
    return 1
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs the rest of the line on a server of its own: common.sh's variables follow the folder.
on_server() {
    (
        export TEZGO_PGDIR=$TMP/$1 TEZGO_PGPORT
        TEZGO_PGPORT=$(free_port)
        shift
        source "$ROOT/scripts/common.sh"
        "$@"
    )
}

refused() {
    local login=$1 db=$2 sql=$3 out
    if out=$(psql -X -U "$login" -d "$db" -tAc "$sql" 2>&1); then
        fail "$login may run: $sql"
    fi
    grep -Eq 'permission denied|must be superuser|privileges of' <<< "$out" || fail "$sql: $out"
}

# What the terminal's login may do on a working database: it owns every object, and neither it nor
# the reports' login is a superuser or reaches the server's files, programs or other sessions.
check_rights() {
    local db=$1 login=$2
    [ "$(psql_db postgres -tAc "SELECT count(*) FROM pg_roles WHERE rolname IN ('$login', '$TEZGO_REPORT_ROLE')
        AND NOT (rolsuper OR rolcreaterole OR rolcreatedb OR rolreplication OR rolbypassrls)")" = 2 ] ||
        fail "a login has more than plain rights"
    [ "$(psql_db postgres -tAc "SELECT count(*) FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member
        WHERE r.rolname IN ('$login', '$TEZGO_REPORT_ROLE')")" = 0 ] || fail "a login is member of a role"
    local sql
    for sql in "COPY (SELECT 1) TO PROGRAM 'true'" "SELECT pg_read_file('PG_VERSION')" "SELECT pg_ls_dir('.')"; do
        refused "$login" "$db" "$sql"
        refused "$TEZGO_REPORT_ROLE" "$db" "$sql"
    done
    [ "$(psql_db postgres -tAc "SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = '$db'")" = "$login" ] ||
        fail "$db is not owned by $login"
    [ "$(psql_db "$db" -tAc "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
        WHERE n.nspname IN ('public', 'korvalis') AND c.relowner <> '$login'::regrole")" = 0 ] ||
        fail "a table of $db is not owned by $login"
    [ "$(psql_db "$db" -tAc "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
        WHERE n.nspname IN ('public', 'korvalis') AND p.proowner <> '$login'::regrole
        AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid = p.oid AND d.deptype = 'e')")" = 0 ] ||
        fail "a function of $db is not owned by $login"
    # The reports' login reads and writes nothing.
    psql -X -U "$TEZGO_REPORT_ROLE" -d "$db" -tAc "SELECT count(*) FROM A_Adisyon" >/dev/null ||
        fail "$TEZGO_REPORT_ROLE cannot read"
    refused "$TEZGO_REPORT_ROLE" "$db" "DELETE FROM A_Adisyon"
}

fresh_setup() {
    start_server
    create_database "$TEZGO_DB" schema.sql functions.sql demo.sql
    write_database_ini "$TMP/home"
    local login
    login=$(sed -n 's/^User=//p' "$TMP/home/Database.ini")
    [ "$login" = "$TEZGO_ROLE" ] || fail "Database.ini names $login"
    check_rights "$TEZGO_DB" "$login"
    [ "$(stat -c %a "$PGPASSFILE")" = 600 ] || fail "the password file is readable by others"
    echo "fresh set-up: ok"
}

# A data folder as the earlier set-up made it: initdb -U tezgo, its password the only line of
# the password file, the working database and a second one made and filled as tezgo.
earlier_setup() {
    prepare_pgdir
    mkdir -p "$TEZGO_PGDIR/data"
    printf 'eskiParola42\n' > "$TEZGO_PGDIR/pwfile"
    [ "$(id -u)" != 0 ] || chown postgres "$TEZGO_PGDIR/data" "$TEZGO_PGDIR/pwfile"
    as_pg_owner "$PGBIN/initdb" -D "$TEZGO_PGDIR/data" -U tezgo --pwfile="$TEZGO_PGDIR/pwfile" -E UTF8 \
        --locale=C.UTF-8 --auth=scram-sha-256 >/dev/null
    rm "$TEZGO_PGDIR/pwfile"
    printf '127.0.0.1:%s:*:tezgo:eskiParola42\n' "$TEZGO_PGPORT" > "$PGPASSFILE"
    chmod 600 "$PGPASSFILE"
    start_cluster "$TEZGO_PGDIR/data"
    psql_db postgres -c "CREATE DATABASE \"$TEZGO_DB\" TEMPLATE template0 ENCODING 'UTF8'
        LOCALE_PROVIDER icu ICU_LOCALE 'tr-TR' LOCALE 'C.UTF-8'"
    local f
    for f in schema.sql functions.sql demo.sql; do
        psql_db "$TEZGO_DB" -1 -f "$ROOT/db/$f" >/dev/null 2>&1
    done
    psql_db "$TEZGO_DB" -c "INSERT INTO A_Adisyon (MASANO, TOPLAM) SELECT 'HIZLI', n FROM generate_series(1, 40) n"
    psql_db postgres -c "CREATE DATABASE ikinci"
    psql_db ikinci -c "CREATE TABLE notlar AS SELECT n, 'not ' || n AS metin FROM generate_series(1, 25) n"
}

migration() {
    earlier_setup
    login_is_superuser || fail "the earlier set-up is not recognised"
    row_counts "$TEZGO_DB" > "$TMP/before.main"
    row_counts ikinci > "$TMP/before.second"
    grep -q '^public.a_adisyon 4[0-9]$' "$TMP/before.main" || fail "no bills before: $(cat "$TMP/before.main")"

    start_server
    row_counts "$TEZGO_DB" | cmp - "$TMP/before.main" || fail "rows of $TEZGO_DB changed"
    row_counts ikinci | cmp - "$TMP/before.second" || fail "rows of ikinci changed"
    check_rights "$TEZGO_DB" "$TEZGO_ROLE"
    [ "$(psql_db postgres -tAc "SELECT daticulocale FROM pg_database WHERE datname = '$TEZGO_DB'")" = tr-TR ] ||
        fail "$TEZGO_DB lost its Turkish collation"
    [ "$(psql_db ikinci -tAc "SELECT tableowner FROM pg_tables WHERE tablename = 'notlar'")" = "$TEZGO_ROLE" ] ||
        fail "ikinci's table is not owned by $TEZGO_ROLE"
    # The terminal's login keeps its password: Database.ini and the password file stay valid.
    grep -qx "127.0.0.1:$TEZGO_PGPORT:\*:tezgo:eskiParola42" "$PGPASSFILE" || fail "tezgo's password changed"
    ls -d "$TEZGO_PGDIR"/data.eski-*/base >/dev/null || fail "the old folder is not kept"
    # A second start finds nothing more to move.
    start_server
    [ "$(ls -d "$TEZGO_PGDIR"/data.eski-* | wc -l)" = 1 ] || fail "moved twice"
    echo "migration: ok"
}

on_server fresh fresh_setup
on_server earlier migration
