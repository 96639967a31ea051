#!/usr/bin/env bash
# The set-up's own server, each case on a temporary folder and a port of its own: a fresh set-up
# gives the terminal a plain login, and a data folder made by the earlier set-up (the terminal's
# login was the cluster's superuser) is moved over with every row kept while no terminal reaches
# the server; a move that fails leaves the old installation running as it was, and the set-up
# goes on; a move broken off at any moment, in any way, is put right by the next start; two starts
# at once wait for each other; every start brings the working database's server routines up to
# date, waiting a bounded time for another counter's reads and only when they changed; a server
# that does not start is told in Turkish with its cause; the server ends a dead client's sessions.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
# In memory where there is such a folder: the cases make some twenty clusters, and disks make each
# of their many syncs slow.
TMP=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
chmod 755 "$TMP"
REAL_PGBIN=/usr/lib/postgresql/15/bin
# The database files as the last version with the three-argument bill_set_line_price left them;
# its demo data keeps the administrator password's hash in AYAR.
EARLIER_FUNCTIONS=ede080d256b7d414a2842e28f3ca9823b5a3f0e3

# On a failure the servers' logs and what the set-up printed are shown before the folder goes.
cleanup() {
    local rc=$? pid file
    [ ! -f "$TMP/writer.pid" ] || kill "$(cat "$TMP/writer.pid")" 2>/dev/null || true
    # Programs that failed cases left holding a port.
    for file in "$TMP"/*.holder; do
        [ ! -f "$file" ] || kill "$(cat "$file")" 2>/dev/null || true
    done
    # Set-ups that a failed case left, maybe stopped at a step of their move.
    for file in "$TMP"/*.setup; do
        [ ! -f "$file" ] || kill -9 -- -"$(cat "$file")" 2>/dev/null || true
    done
    for pid in "$TMP"/*/data*/postmaster.pid; do
        [ -f "$pid" ] || continue
        if [ "$(id -u)" = 0 ]; then
            runuser -u postgres -- "$REAL_PGBIN/pg_ctl" -D "${pid%/*}" -m immediate -w stop
        else
            "$REAL_PGBIN/pg_ctl" -D "${pid%/*}" -m immediate -w stop
        fi >/dev/null 2>&1 || true
    done
    if [ $rc != 0 ]; then
        for file in "$TMP"/*/data*/server.log "$TMP"/*.out; do
            [ -f "$file" ] || continue
            echo "--- $file" >&2
            cat "$file" >&2
        done
    fi
    ! mountpoint -q "$TMP/noroom" || umount "$TMP/noroom"
    rm -rf "$TMP"
}
trap cleanup EXIT
trap 'exit 1' INT HUP TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Takes a port that no other run holds, for as long as this script runs: a lock on a file named
# after the port, and no listener on it. The ports lie below those the system gives to clients'
# own ends, which could hold the port (a client trying a port where nothing listens may even
# connect to itself).
reserve_port() {
    local port lock fd
    for port in $(seq 25400 25599); do
        lock=/tmp/tezgo-test-port-$port.lock
        [ -e "$lock" ] || (umask 0 && : >> "$lock") 2>/dev/null || true
        exec {fd}<"$lock" || continue
        if flock -n "$fd" && ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            PORT=$port
            return
        fi
        exec {fd}<&-
    done
    fail "no free port"
}

# Runs the rest of the line in the background on a server of its own: common.sh's variables
# follow the folder. What it prints goes to <folder>.log.
CASES=()
on_server() {
    local name=$1
    reserve_port
    (
        set -E
        trap 'echo "FAIL: $BASH_COMMAND" >&2' ERR
        export TEZGO_PGDIR=$TMP/$name TEZGO_PGPORT=$PORT
        shift
        source "$ROOT/scripts/common.sh"
        "$@"
    ) > "$TMP/$name.log" 2>&1 &
    CASES+=("$!:$name")
}

# Waits for the cases started, shows what each printed, and stops at a failed one.
wait_for_cases() {
    local case failed=
    for case in "${CASES[@]}"; do
        if wait "${case%%:*}"; then
            cat "$TMP/${case#*:}.log"
        else
            echo "--- ${case#*:} failed:" >&2
            cat "$TMP/${case#*:}.log" >&2
            failed=1
        fi
    done
    CASES=()
    [ -z "$failed" ] || exit 1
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
    check_dead_client_limits
    # A server an earlier set-up left running gets them too.
    psql_super -c "ALTER SYSTEM RESET ALL" -c "SELECT pg_reload_conf()" >/dev/null
    start_server
    check_dead_client_limits
    echo "fresh set-up: ok"
    plain_start_port_taken
}

# A new session over TCP ends when its client has been silent 10 s and then unanswered 4 probes
# 5 s apart, or leaves sent data unacknowledged for 30 s.
check_dead_client_limits() {
    local limits
    limits=$(psql -X -h 127.0.0.1 -d "$TEZGO_DB" -tA -c "SHOW tcp_keepalives_idle" -c "SHOW tcp_keepalives_interval" \
        -c "SHOW tcp_keepalives_count" -c "SHOW tcp_user_timeout" | paste -sd ' ')
    [ "$limits" = "10 5 4 30000" ] || fail "a new session's limits for a dead client: $limits"
}

# A program of the test's own listens on the server's port until released; HOLDER is its id.
hold_port() {
    perl -MIO::Socket::INET -e 'my $socket = IO::Socket::INET->new(LocalAddr => "127.0.0.1",
        LocalPort => $ARGV[0], Listen => 5, ReuseAddr => 1) or die "$!"; sleep 600' "$TEZGO_PGPORT" 9<&- &
    HOLDER=$!
    echo "$HOLDER" > "$TEZGO_PGDIR.holder"
    local i
    for i in $(seq 100); do
        ! ss -Hltn "sport = :$TEZGO_PGPORT" | grep -q . || return 0
        sleep 0.1
    done
    fail "the port is not held"
}

release_port() {
    kill "$HOLDER"
    wait "$HOLDER" 2>/dev/null || true
    rm "$TEZGO_PGDIR.holder"
}

# What a start printed when its server did not start: a HATA line with the cause, naming the
# server's log.
check_cannot_start() {
    local out=$1 cause=$2
    grep -Eq "^HATA: Veritabanı sunucusu başlatılamadı: $cause.*; ayrıntılar $TEZGO_PGDIR/data/server.log dosyasında\.$" \
        "$out" || fail "no Turkish word of why the server did not start: $(cat "$out")"
}

port_taken_cause() {
    echo "$TEZGO_PGPORT numaralı bağlantı noktasını başka bir program kullanıyor \(perl, süreç $HOLDER\)"
}

# The stopped server's port held by another program: the start says so and by which program; once
# that program ends the next start runs the server with every row.
plain_start_port_taken() {
    local rows
    rows=$(row_counts "$TEZGO_DB")
    stop_cluster "$TEZGO_PGDIR/data"
    hold_port
    ! (start_server) > "$TEZGO_PGDIR.out" 2>&1 || fail "a start went on with its port taken"
    check_cannot_start "$TEZGO_PGDIR.out" "$(port_taken_cause)"
    release_port
    start_server
    [ "$(row_counts "$TEZGO_DB")" = "$rows" ] || fail "rows changed after the port was freed"
    echo "plain start with its port taken: ok"
}

# A data folder as the earlier set-up made it: initdb -U tezgo, the working database and a second
# one made and filled as tezgo. Made once, stopped, and copied for each case; every table's row
# count is kept beside it.
earlier_template() {
    prepare_pgdir
    mkdir -p "$TEZGO_PGDIR/data"
    printf 'eskiParola42\n' > "$TEZGO_PGDIR/pwfile"
    [ "$(id -u)" != 0 ] || chown postgres "$TEZGO_PGDIR/data" "$TEZGO_PGDIR/pwfile"
    as_pg_owner "$PGBIN/initdb" -D "$TEZGO_PGDIR/data" -U tezgo --pwfile="$TEZGO_PGDIR/pwfile" -E UTF8 \
        --locale=C.UTF-8 --auth=scram-sha-256 >/dev/null
    rm "$TEZGO_PGDIR/pwfile"
    earlier_password
    start_cluster "$TEZGO_PGDIR/data"
    psql_db postgres -c "CREATE DATABASE \"$TEZGO_DB\" TEMPLATE template0 ENCODING 'UTF8'
        LOCALE_PROVIDER icu ICU_LOCALE 'tr-TR' LOCALE 'C.UTF-8'"
    local f
    for f in "$TMP/schema.sql" "$TMP/functions.sql" "$TMP/demo.sql"; do
        psql_db "$TEZGO_DB" -1 -f "$f" >/dev/null 2>&1
    done
    psql_db "$TEZGO_DB" -c "INSERT INTO A_Adisyon (MASANO, TOPLAM) SELECT 'HIZLI', n FROM generate_series(1, 40) n"
    psql_db postgres -c "CREATE DATABASE ikinci"
    psql_db ikinci -c "CREATE TABLE notlar AS SELECT n, 'not ' || n AS metin FROM generate_series(1, 25) n"
    if ! cmp -s "$TMP/functions.sql" "$ROOT/db/functions.sql"; then
        [ "$(psql_db "$TEZGO_DB" -tAc "SELECT to_regprocedure('bill_set_line_price(integer, numeric, text)')
            IS NOT NULL AND to_regprocedure('bill_mark_lines_sent(integer)') IS NULL")" = t ] ||
            fail "the earlier server routines are not the earlier ones"
    fi
    row_counts "$TEZGO_DB" > "$TMP/rows.main"
    row_counts ikinci > "$TMP/rows.second"
    grep -q '^public.a_adisyon 4[0-9]$' "$TMP/rows.main" || fail "no bills before: $(cat "$TMP/rows.main")"
    stop_cluster "$TEZGO_PGDIR/data"
}

# The terminal's password the only line of the password file.
earlier_password() {
    printf '127.0.0.1:%s:*:tezgo:eskiParola42\n' "$TEZGO_PGPORT" > "$PGPASSFILE"
    chmod 600 "$PGPASSFILE"
}

earlier_setup() {
    prepare_pgdir
    cp -a "$TMP/template/data" "$TEZGO_PGDIR/"
    earlier_password
    start_cluster "$TEZGO_PGDIR/data"
    login_is_superuser || fail "the earlier set-up is not recognised"
}

# A terminal left running: it inserts numbered notes over 127.0.0.1, one connection each, and
# notes each insert the server confirmed in .committed, each one turned away in .refused.
start_writer() {
    local n=1000
    while :; do
        n=$((n + 1))
        if PGCONNECT_TIMEOUT=5 psql -X -q -h 127.0.0.1 -d ikinci -c "INSERT INTO notlar VALUES ($n, 'yazan')" \
            >/dev/null 2>&1; then
            echo $n >> "$TEZGO_PGDIR.committed"
        else
            echo $n >> "$TEZGO_PGDIR.refused"
        fi
        sleep 0.05
    done &
    echo $! > "$TMP/writer.pid"
}

lines() {
    if [ -f "$1" ]; then wc -l < "$1"; else echo 0; fi
}

wait_for_commits() {
    local more_than=$1 i
    for i in $(seq 100); do
        [ "$(lines "$TEZGO_PGDIR.committed")" -le "$more_than" ] || return 0
        sleep 0.1
    done
    fail "the writer commits nothing"
}

# While the move runs a writer on 127.0.0.1 is turned away, and every insert committed before or
# after it is in the new cluster.
migration() {
    earlier_setup
    start_writer
    wait_for_commits 0
    start_server > "$TEZGO_PGDIR.out" 2>&1
    wait_for_commits "$(lines "$TEZGO_PGDIR.committed")"
    kill "$(cat "$TMP/writer.pid")"
    rm "$TMP/writer.pid"
    ! grep -q HATA "$TEZGO_PGDIR.out" || fail "the move failed: $(cat "$TEZGO_PGDIR.out")"
    [ "$(lines "$TEZGO_PGDIR.refused")" -gt 0 ] || fail "the writer was never turned away"
    local lost
    lost=$(comm -23 <(sort "$TEZGO_PGDIR.committed") \
        <(psql_db ikinci -tAc "SELECT n FROM notlar WHERE n > 1000" | sort))
    [ -z "$lost" ] || fail "committed inserts lost: $lost"
    [ "$(psql_db ikinci -tAc "SELECT count(*) FROM notlar WHERE n <= 25")" = 25 ] || fail "ikinci lost rows"

    row_counts "$TEZGO_DB" | cmp - "$TMP/rows.main" || fail "rows of $TEZGO_DB changed"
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
    check_moved
    create_database "$TEZGO_DB" schema.sql functions.sql demo.sql
    check_functions_current
    check_admin_password_moved
    echo "migration: ok"
}

# Runs start_server with a pg_restore of the test's own in front of the real one.
start_server_with_restore() {
    local tool=$1 bin=$TEZGO_PGDIR.bin
    mkdir -p "$bin"
    printf '#!/usr/bin/env bash\n%s\n' "$tool" > "$bin/pg_restore"
    chmod 755 "$bin/pg_restore"
    PATH="$bin:$PATH" start_server > "$TEZGO_PGDIR.out" 2>&1
}

# After a failed move: the reason printed, the old server answering on 127.0.0.1 as before with
# every row, and nothing of the move left.
check_old_kept() {
    local reason=$1
    grep -Eq "^HATA: Veritabanları taşınamadı: .*$reason" "$TEZGO_PGDIR.out" ||
        fail "no reason given: $(cat "$TEZGO_PGDIR.out")"
    login_is_superuser || fail "the old installation does not run"
    check_rows
    local left
    left=$(ls -d "$TEZGO_PGDIR"/data?* "$TEZGO_PGDIR"/tasima* "$TEZGO_PGDIR"/pwfile 2>/dev/null || true)
    [ -z "$left" ] || fail "left behind: $left"
}

# The same, and the set-up going on to the terminal's start.
check_old_installation() {
    check_old_kept "$1"
    create_database "$TEZGO_DB" schema.sql functions.sql demo.sql
    psql -X -U "$TEZGO_REPORT_ROLE" -d "$TEZGO_DB" -tAc "SELECT count(*) FROM A_Adisyon" >/dev/null ||
        fail "reports cannot run on the old installation"
    check_functions_current
    check_admin_password_moved
}

# A restore that fails on the second database, the first one restored; the next start moves.
failed_restore() {
    earlier_setup
    start_server_with_restore 'case " $* " in *" ikinci "*) echo "pg_restore: hata" >&2; exit 1;; esac
exec '"$REAL_PGBIN"'/pg_restore "$@"'
    check_old_installation '"ikinci" veritabanı yeni kuruluma yüklenemedi'
    start_server > "$TEZGO_PGDIR.out" 2>&1
    check_rows
    check_moved
    echo "failed restore: ok"
}

# The new cluster can no longer write its control file once restored: its shutdown checkpoint
# fails as on a full disk, though pg_ctl stop succeeds.
unclean_shutdown() {
    earlier_setup
    start_server_with_restore '"'"$REAL_PGBIN"'/pg_restore" "$@" || exit
chmod 400 "'"$TEZGO_PGDIR"'/data.yeni/global/pg_control"'
    check_old_installation "yeni kurulum düzgün kapanmadı"
    echo "unclean shutdown: ok"
}

# The data folder's disk has room for the old cluster but not for the dumps and a new one.
no_room() {
    earlier_setup
    start_server > "$TEZGO_PGDIR.out" 2>&1
    check_old_installation "$TEZGO_PGDIR klasörünün diskinde yer yetmiyor; .* [0-9]+ MB daha boş yer açın"
    echo "no room: ok"
}

# Every table's row count of the working database as the earlier set-up left it; once a start has
# brought the server routines up to date, with the administrator password's hash moved from AYAR
# into gizli.YONETICI.
earlier_main_rows() {
    if [ "$(psql_db "$TEZGO_DB" -tAc "SELECT to_regclass('gizli.yonetici') IS NOT NULL")" = t ] &&
        ! cmp -s "$TMP/demo.sql" "$ROOT/db/demo.sql"; then
        local settings
        settings=$(sed -n 's/^public\.ayar //p' "$TMP/rows.main")
        { grep -v '^public\.ayar ' "$TMP/rows.main"; echo "public.ayar $((settings - 1))"
          echo "gizli.yonetici 1"; } | LC_ALL=C sort
    else
        LC_ALL=C sort "$TMP/rows.main"
    fi
}

check_main_rows() {
    row_counts "$TEZGO_DB" | LC_ALL=C sort | cmp - <(earlier_main_rows) || fail "rows of $TEZGO_DB changed"
}

# Every row of both databases, as the earlier set-up left them.
check_rows() {
    check_main_rows
    row_counts ikinci | cmp - "$TMP/rows.second" || fail "rows of ikinci changed"
}

# After a move: the terminal's login, a plain role now, reads the bills over 127.0.0.1, and
# nothing of the move is left (no new folder, dumps, socket folder, state file, or a password
# outside the password file), only the old folder kept once.
check_moved() {
    ! login_is_superuser || fail "not moved"
    [ "$(psql -X -h 127.0.0.1 -U "$TEZGO_ROLE" -d "$TEZGO_DB" -tAc "SELECT count(*) FROM A_Adisyon")" = \
        "$(sed -n 's/^public.a_adisyon //p' "$TMP/rows.main")" ] || fail "the terminal's login cannot read the bills"
    [ "$(ls -d "$TEZGO_PGDIR"/data?* "$TEZGO_PGDIR"/tasima* "$TEZGO_PGDIR"/pwfile 2>/dev/null |
        sed 's/eski-[0-9-]*$/eski/')" = "$TEZGO_PGDIR/data.eski" ] || fail "left behind: $(ls "$TEZGO_PGDIR")"
    local copies
    copies=$(grep -rlF -e "$(stored_password "$TEZGO_SUPERUSER")" -e "$(stored_password "$TEZGO_ROLE")" \
        "$TEZGO_PGDIR")
    [ "$copies" = "$PGPASSFILE" ] || fail "passwords outside the password file: $copies"
}

# The working database has the server routines of db/functions.sql, whichever version made it:
# the price change takes the bill and the line, the three-argument one is gone, the marking of a
# bill's lines as sent exists, and the price change works on an open bill's line.
check_functions_current() {
    [ "$(psql_db "$TEZGO_DB" -tAc "SELECT string_agg(pg_get_function_identity_arguments(oid), ' / ')
        FROM pg_proc WHERE proname = 'bill_set_line_price'")" = \
        "p_fisid integer, p_satirid integer, p_birimfiyat numeric, p_kullanici text" ] ||
        fail "bill_set_line_price is not the current one"
    [ "$(psql_db "$TEZGO_DB" -tAc "SELECT to_regprocedure('bill_mark_lines_sent(integer)') IS NOT NULL")" = t ] ||
        fail "bill_mark_lines_sent is missing"
    [ "$(psql_db "$TEZGO_DB" -tA <<'SQL'
BEGIN;
INSERT INTO A_Adisyon (MASANO) VALUES ('HIZLI') RETURNING ID \gset bill_
INSERT INTO A_AdsSatir (FISID, URUNKODU, ADET, BIRIMFIYAT, TUTAR) VALUES (:bill_id, '1', 2, 5, 10)
    RETURNING ID \gset line_
SELECT acik, satirid = :line_id FROM bill_set_line_price(:bill_id, :line_id, 7.5, 'deneme');
SELECT TUTAR FROM A_AdsSatir WHERE ID = :line_id;
ROLLBACK;
SQL
    )" = $'t|t\n15.0000' ] || fail "the price change does not work"
}

# The administrator password's hash has left AYAR for gizli.YONETICI with every other row kept,
# and the PIN still matches the hash.
check_admin_password_moved() {
    [ "$(psql_db "$TEZGO_DB" -tAc "SELECT crypt('9999', SIFRESI) = SIFRESI FROM gizli.YONETICI")" = t ] ||
        fail "the administrator password did not move"
    [ "$(psql_db "$TEZGO_DB" -tAc "SELECT count(*) FROM AYAR WHERE Ayar = 'Yonetici sifresi'")" = 0 ] ||
        fail "AYAR still holds the administrator password"
    check_main_rows
}

# Another counter's report holds a long read of a view that db/functions.sql makes. A start with
# the routines unchanged queues no lock, so the view's readers never wait. With them changed the
# start says it may make readers wait, and a reader queued behind it waits no longer than the
# bound, not the report's length; the start then changes nothing and stops with a HATA line, and
# once the report ends the next start brings the routines up to date.
functions_in_use() {
    start_server
    create_database "$TEZGO_DB" schema.sql functions.sql demo.sql
    psql_db "$TEZGO_DB" -c "BEGIN" -c "SELECT count(*) FROM DepartmanAdlari" -c "SELECT pg_sleep(600)" \
        >/dev/null 2>&1 9<&- &
    local report=$! setup waited=
    until [ "$(psql_super -tAc "SELECT count(*) FROM pg_stat_activity WHERE query = 'SELECT pg_sleep(600)'")" = 1 ]; do
        sleep 0.1
    done

    set_up > "$TEZGO_PGDIR.out" 2>&1 &
    setup=$!
    while kill -0 "$setup" 2>/dev/null; do
        [ "$(psql_super -tAc "SELECT count(*) FROM pg_locks WHERE NOT granted")" = 0 ] || waited=1
        read_view_within 30
    done
    wait "$setup" || fail "the start failed: $(cat "$TEZGO_PGDIR.out")"
    [ -z "$waited" ] || fail "a start with the routines unchanged waited for a lock"
    ! grep -q güncelleniyor "$TEZGO_PGDIR.out" || fail "unchanged routines applied: $(cat "$TEZGO_PGDIR.out")"

    psql_db "$TEZGO_DB" -c "COMMENT ON DATABASE \"$TEZGO_DB\" IS 'önceki sürüm'"
    set_up > "$TEZGO_PGDIR.out" 2>&1 &
    setup=$!
    until [ "$(psql_super -tAc "SELECT count(*) FROM pg_locks WHERE NOT granted")" != 0 ]; do
        kill -0 "$setup" 2>/dev/null || fail "the start never waited: $(cat "$TEZGO_PGDIR.out")"
        sleep 0.1
    done
    read_view_within 30
    ! wait "$setup" || fail "the start went on with the routines not applied"
    grep -q "^\"$TEZGO_DB\" veritabanının sunucu işlevleri güncelleniyor (db/functions.sql); öteki terminallerin okumaları en çok [0-9]* saniye bekleyebilir\.$" \
        "$TEZGO_PGDIR.out" || fail "the start did not say it may make readers wait: $(cat "$TEZGO_PGDIR.out")"
    grep -q "^HATA: \"$TEZGO_DB\" veritabanının sunucu işlevleri güncellenemedi: .*raporlar bitince yeniden başlatın\.$" \
        "$TEZGO_PGDIR.out" || fail "no HATA line: $(cat "$TEZGO_PGDIR.out")"
    [ "$(applied_functions_version "$TEZGO_DB")" = "önceki sürüm" ] || fail "the failed apply changed the version"

    psql_super -c "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query = 'SELECT pg_sleep(600)'" >/dev/null
    wait "$report" || true
    set_up > "$TEZGO_PGDIR.out" 2>&1
    [ "$(applied_functions_version "$TEZGO_DB")" = "$(functions_version)" ] || fail "the routines were not applied"
    check_functions_current
    echo "routines applied only when changed, waiting a bounded time: ok"
}

# start_server and the working database, as run.sh does.
set_up() {
    start_server
    create_database "$TEZGO_DB" schema.sql functions.sql demo.sql
}

# A new session reads the departments' view, in less than the given seconds.
read_view_within() {
    PGOPTIONS="-c statement_timeout=${1}s" psql -X -d "$TEZGO_DB" -tAc "SELECT count(*) FROM DepartmanAdlari" \
        >/dev/null || fail "a reader of the view waited on the start"
}

# The moved cluster cannot start, for a setting it refuses or another program on its port: the start
# stops with a HATA line naming the cause and the server's log, and says that the old folder must be
# kept; once the cause is gone the next start runs the server with every row, and only now says
# that the old folder may go.
moved_cannot_start() {
    local cause=$1 said
    earlier_setup
    start_setup_paused yerinde > "$TEZGO_PGDIR.out" 2>&1
    wait_until_paused
    case $cause in
        setting)
            echo "shared_buffers = 'cok'" >> "$TEZGO_PGDIR/data/postgresql.auto.conf"
            said='sunucu bir ayarı kabul etmedi: invalid value for parameter "shared_buffers": "cok"'
            ;;
        port)
            hold_port
            said=$(port_taken_cause)
            ;;
    esac
    kill -CONT -- -"$SETUP"
    ! wait "$SETUP" || fail "the set-up went on without its server"
    check_cannot_start "$TEZGO_PGDIR.out" "$said"
    grep -q "^Eski veri klasörü $TEZGO_PGDIR/data.eski-[0-9-]*, yeni sunucu çalışana dek silinmemeli\.$" \
        "$TEZGO_PGDIR.out" && ! grep -q silinebilir "$TEZGO_PGDIR.out" ||
        fail "the old folder was not said to be kept: $(cat "$TEZGO_PGDIR.out")"
    case $cause in
        setting) sed -i '$d' "$TEZGO_PGDIR/data/postgresql.auto.conf" ;;
        port) release_port ;;
    esac
    start_server > "$TEZGO_PGDIR.next" 2>&1
    grep -q "^Yeni sunucu çalışıyor; eski veri klasörü $TEZGO_PGDIR/data.eski-[0-9-]* artık silinebilir\.$" \
        "$TEZGO_PGDIR.next" || fail "the old folder was not said to be free: $(cat "$TEZGO_PGDIR.next")"
    check_rows
    check_moved
    echo "moved cluster that cannot start ($cause): ok"
}

# What an interrupted move of an earlier version of the set-up, which noted no steps, left: with the
# data folder renamed away, a start says so and makes no new cluster; with the old server left on
# the move's socket and the dumps' password file beside it, a start stops that server, removes
# them and moves.
earlier_leftovers() {
    earlier_setup
    stop_cluster "$TEZGO_PGDIR/data"
    mv "$TEZGO_PGDIR/data" "$TEZGO_PGDIR/data.eski-20250101-000000"
    if start_server > "$TEZGO_PGDIR.out" 2>&1; then
        fail "a start went on without the data folder"
    fi
    grep -q "^HATA: Yarıda kalmış bir taşıma düzeltilemedi" "$TEZGO_PGDIR.out" || fail "no word said: $(cat "$TEZGO_PGDIR.out")"
    [ ! -e "$TEZGO_PGDIR/data" ] || fail "a new cluster was made"
    mv "$TEZGO_PGDIR/data.eski-20250101-000000" "$TEZGO_PGDIR/data"
    mkdir -m 700 "$TEZGO_PGDIR/tasima" "$TEZGO_PGDIR/tasima-soket"
    [ "$(id -u)" != 0 ] || chown postgres "$TEZGO_PGDIR/tasima-soket"
    cp "$PGPASSFILE" "$TEZGO_PGDIR/tasima/pgpass"
    start_cluster "$TEZGO_PGDIR/data" "$TEZGO_PGDIR/tasima-soket"
    start_server > "$TEZGO_PGDIR.out" 2>&1
    grep -q "^Yarıda kalmış bir taşımanın bıraktıkları bulundu ve kaldırıldı" "$TEZGO_PGDIR.out" ||
        fail "no word said: $(cat "$TEZGO_PGDIR.out")"
    check_rows
    check_moved
    echo "leftovers of an earlier move: ok"
}

# Starts the set-up (start_server, then the working database as run.sh makes it) in a session of
# its own, as from a terminal, so that SIGINT reaches it (a background job ignores it), and with
# SIGHUP at its default too (the tests may run under nohup, and a shell cannot catch a signal
# ignored at its start), the move stopping itself at the given step. SETUP is its process id, that
# of its process group too.
start_setup_paused() {
    TEZGO_TEST_MOVE_PAUSE=$1 setsid env --default-signal=INT,HUP bash -c 'source "$1/scripts/common.sh"
        start_server
        create_database "$TEZGO_DB" schema.sql functions.sql demo.sql' _ "$ROOT" &
    SETUP=$!
    echo "$SETUP" > "$TEZGO_PGDIR.setup"
}

wait_until_paused() {
    local i
    for i in $(seq 1200); do
        ! ps -o stat= -s "$SETUP" | grep -q '^T' || return 0
        kill -0 "$SETUP" 2>/dev/null || fail "the set-up ended before its pause"
        sleep 0.1
    done
    fail "the set-up never paused"
}

# The servers of the data folders, every process of them, killed outright. A power cut also frees
# their shared memory, which a killed server leaves to its next start: their System V segment
# (postmaster.pid's seventh line) and the POSIX ones they map are removed too.
kill_servers() {
    local pidfile pid pids segments
    for pidfile in "$TEZGO_PGDIR"/data*/postmaster.pid; do
        [ -f "$pidfile" ] || continue
        pids=("$(head -n 1 "$pidfile")")
        mapfile -t -O 1 pids < <(pgrep -P "${pids[0]}")
        mapfile -t segments < <(for pid in "${pids[@]}"; do cat "/proc/$pid/maps"; done 2>/dev/null |
            grep -o '/dev/shm/PostgreSQL\.[0-9]*' | sort -u)
        kill -9 "${pids[@]}" 2>/dev/null || true
        while kill -0 "${pids[@]}" 2>/dev/null; do sleep 0.1; done
        ipcrm -m "$(awk 'NR == 7 { print $2 }' "$pidfile")" 2>/dev/null || true
        rm -f "${segments[@]}"
    done
}

# Breaks the paused set-up off: kill -9 of its processes, the same with the servers ("power
# loss"), Ctrl-C (SIGINT to its process group) or a closed terminal window (SIGHUP to it). STATUS
# is how the set-up's shell ended; the move may still be undoing itself after that, and holds the
# lock on the server's folder until it is done.
break_off() {
    case $1 in
        sigint | sighup)
            kill -s "${1^^}" -- -"$SETUP"
            kill -CONT -- -"$SETUP"
            ;;
        *) kill -9 -- -"$SETUP" ;;
    esac
    STATUS=0
    wait "$SETUP" 2>/dev/null || STATUS=$?
    flock "$TEZGO_PGDIR" true
    [ "$1" != power ] || kill_servers
}

# The move broken off at a moment (where it stops itself) in a way. A signal stops the set-up:
# before the new folder is in place the old installation is left running as it was, after it the
# move ends first. Whatever was left, the next start puts right and moves: nothing is made anew
# over the data.
broken_off_move() {
    local moment=$1 way=$2
    earlier_setup
    start_setup_paused "$moment" > "$TEZGO_PGDIR.out" 2>&1
    wait_until_paused
    break_off "$way"
    case $way:$moment in
        sig*:yerinde)
            grep -q "^Taşıma tamamlandı" "$TEZGO_PGDIR.out" && [ ! -e "$TEZGO_PGDIR/tasima.durum" ] ||
                fail "the move did not end: $(cat "$TEZGO_PGDIR.out")"
            ;;
        sig*) check_old_kept "taşıma yarıda kesildi" ;;
        *) [ -f "$TEZGO_PGDIR/tasima.durum" ] || fail "no step noted" ;;
    esac
    [[ $way != sig* ]] || [ "$STATUS" = $((128 + $(kill -l "${way^^}"))) ] ||
        fail "the set-up went on after $way ($STATUS)"
    start_server > "$TEZGO_PGDIR.next" 2>&1
    [[ $way = sig* ]] || grep -q "^Yarıda kalmış bir taşıma bulundu" "$TEZGO_PGDIR.next" ||
        fail "the next start says nothing: $(cat "$TEZGO_PGDIR.next")"
    ! grep -q HATA "$TEZGO_PGDIR.next" || fail "the next start failed: $(cat "$TEZGO_PGDIR.next")"
    check_rows
    check_moved
    echo "move broken off at $moment by $way: ok"
}

# A second start while the first one moves says so and waits, touches nothing of that move, and
# both end with the working database ready for the terminal.
two_starts() {
    earlier_setup
    start_setup_paused yukleme > "$TEZGO_PGDIR.out" 2>&1
    wait_until_paused
    (
        start_server
        create_database "$TEZGO_DB" schema.sql functions.sql demo.sql
    ) > "$TEZGO_PGDIR.second" 2>&1 &
    local second=$! i
    for i in $(seq 100); do
        ! grep -q "başka bir kurulum çalışıyor; bitmesi bekleniyor" "$TEZGO_PGDIR.second" || break
        sleep 0.1
    done
    sleep 1
    [ -f "$TEZGO_PGDIR/data.yeni/PG_VERSION" ] && [ -d "$TEZGO_PGDIR/tasima" ] ||
        fail "the second start touched the move: $(cat "$TEZGO_PGDIR.second")"
    kill -CONT -- -"$SETUP"
    wait "$SETUP" || fail "the first start failed: $(cat "$TEZGO_PGDIR.out")"
    wait "$second" || fail "the second start failed: $(cat "$TEZGO_PGDIR.second")"
    grep -q "^Taşıma tamamlandı" "$TEZGO_PGDIR.out" || fail "the first start did not move"
    grep -q "başka bir kurulum çalışıyor" "$TEZGO_PGDIR.second" || fail "the second start did not wait"
    ! grep -Eq "HATA|Yarıda|Eski kurulum bulundu" "$TEZGO_PGDIR.second" ||
        fail "the second start went wrong: $(cat "$TEZGO_PGDIR.second")"
    check_rows
    check_moved
    check_functions_current
    check_admin_password_moved
    echo "two starts at once: ok"
}

for f in schema.sql functions.sql demo.sql; do
    if ! git -C "$ROOT" show "$EARLIER_FUNCTIONS:db/$f" > "$TMP/$f" 2>/dev/null; then
        cp "$ROOT"/db/{schema,functions,demo}.sql "$TMP/"
        echo "the earlier database files: not tried (no git history); the earlier data folder gets the current ones"
        break
    fi
done
on_server fresh fresh_setup
on_server template earlier_template
on_server inuse functions_in_use
wait_for_cases
on_server earlier migration
on_server restore failed_restore
on_server unclean unclean_shutdown
on_server two two_starts
on_server leftovers earlier_leftovers
on_server refused moved_cannot_start setting
on_server porttaken moved_cannot_start port
if [ "$(id -u)" = 0 ]; then
    mkdir "$TMP/noroom"
    mount -t tmpfs -o size=100m,mode=755 tmpfs "$TMP/noroom"
    on_server noroom no_room
else
    echo "no room: not tried (mounting a small disk needs root)"
fi
for moment in yedek yukleme degisim yerinde; do
    for way in kill power sigint; do
        on_server "$moment-$way" broken_off_move "$moment" "$way"
    done
done
# The shell of a set-up whose terminal window closes ends at once; its move undoes the renames.
on_server degisim-sighup broken_off_move degisim sighup
wait_for_cases
