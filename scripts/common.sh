# Shared set-up steps of run.sh and test.sh: packages, build, the terminal's own PostgreSQL.
# Sourced, not run.
set -euo pipefail

TEZGO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TEZGO_BUILD=${TEZGO_BUILD:-$TEZGO_ROOT/build}
TEZGO_PGPORT=${TEZGO_PGPORT:-54329}
TEZGO_DB=${TEZGO_DB:-Korvalis_2025}
if [ "$(id -u)" = 0 ]; then
    TEZGO_PGDIR=${TEZGO_PGDIR:-/var/lib/tezgo/pg}
else
    TEZGO_PGDIR=${TEZGO_PGDIR:-${XDG_DATA_HOME:-$HOME/.local/share}/tezgo/pg}
fi
PGBIN=/usr/lib/postgresql/15/bin
# The server's superuser, used only by these scripts (cluster, databases, roles); the terminal's
# plain login, which owns the working databases' objects; the user SQL reports' read-only login.
TEZGO_SUPERUSER=postgres
TEZGO_ROLE=tezgo
TEZGO_REPORT_ROLE=tezgo_rapor
export PGPASSFILE=$TEZGO_PGDIR/pgpass
export PGHOST=127.0.0.1 PGPORT=$TEZGO_PGPORT PGUSER=$TEZGO_ROLE

PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev
    libqt6opengl6-dev libgl-dev libxlsxwriter-dev libzint-dev libpq-dev postgresql-15
    postgresql-contrib libgtest-dev libgmock-dev unzip poppler-utils fonts-dejavu-core xvfb
    iptables)

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} = 0 ] && return
    echo "Kuruluyor: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

build() {
    cmake -S "$TEZGO_ROOT" -B "$TEZGO_BUILD" -G Ninja "$@" >/dev/null
    cmake --build "$TEZGO_BUILD" -j "${TEZGO_JOBS:-$(nproc)}"
}

# What the test binaries read, once start_server has run. The fixture makes each test binary's
# database as the superuser; the tests log in as the terminal's and the reports' logins, as the
# terminal does.
test_environment() {
    export TEZGO_TEST_CONNINFO="host=127.0.0.1 port=$TEZGO_PGPORT user=$TEZGO_SUPERUSER dbname=postgres"
    export TEZGO_TEST_USER=$TEZGO_ROLE TEZGO_TEST_REPORT_USER=$TEZGO_REPORT_ROLE
    export TEZGO_DB_DIR=$TEZGO_ROOT/db
    export QT_QPA_PLATFORM=offscreen
}

# Runs a command as the owner of the server's data: postgres when we are root (the server
# refuses to run as root), ourselves otherwise.
as_pg_owner() {
    if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# A login's password as the password file keeps it; nothing when the file has no line for it.
stored_password() {
    local line
    [ -f "$PGPASSFILE" ] || return 0
    line=$(grep -m1 -F "127.0.0.1:$TEZGO_PGPORT:*:$1:" "$PGPASSFILE" || true)
    # The file escapes ':' and '\' in a password with a backslash.
    [ -z "$line" ] || printf '%s' "${line#"127.0.0.1:$TEZGO_PGPORT:*:$1:"}" | sed 's/\\\(.\)/\1/g'
}

# Makes a random password for a login and keeps it in the password file (mode 0600), the only
# place it is written.
new_password() {
    local password
    password=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
    (umask 077 && printf '127.0.0.1:%s:*:%s:%s\n' "$TEZGO_PGPORT" "$1" "$password" >> "$PGPASSFILE")
    chmod 600 "$PGPASSFILE"
    printf '%s' "$password"
}

login_password() {
    local password
    password=$(stored_password "$1")
    [ -n "$password" ] || password=$(new_password "$1")
    printf '%s' "$password"
}

# The server's own folder: the data folder's parent, readable by the server's owner.
prepare_pgdir() {
    mkdir -p "$TEZGO_PGDIR"
    chmod 700 "$TEZGO_PGDIR"
    [ "$(id -u)" != 0 ] || chmod 755 "$TEZGO_PGDIR"
}

# A new cluster in the given folder whose superuser is TEZGO_SUPERUSER; its password comes from
# the password file (made there when missing).
init_cluster() {
    local data=$1 pwfile=$TEZGO_PGDIR/pwfile
    mkdir -p "$data"
    (umask 077 && printf '%s\n' "$(login_password "$TEZGO_SUPERUSER")" > "$pwfile")
    if [ "$(id -u)" = 0 ]; then
        chown postgres "$data" "$pwfile"
    fi
    as_pg_owner "$PGBIN/initdb" -D "$data" -U "$TEZGO_SUPERUSER" --pwfile="$pwfile" -E UTF8 \
        --locale=C.UTF-8 --auth=scram-sha-256 >/dev/null
    rm -f "$pwfile"
}

# Starts a cluster unless it runs: listening on 127.0.0.1, or, given a socket folder, only on a
# socket there.
start_cluster() {
    local data=$1 listen=127.0.0.1 socket=$1
    [ $# = 1 ] || listen= socket=$2
    if ! as_pg_owner "$PGBIN/pg_ctl" -D "$data" status >/dev/null 2>&1; then
        as_pg_owner "$PGBIN/pg_ctl" -D "$data" -l "$data/server.log" -w \
            -o "-p $TEZGO_PGPORT -c listen_addresses='$listen' -k '$socket'" start >/dev/null 9<&-
    fi
}

stop_cluster() {
    as_pg_owner "$PGBIN/pg_ctl" -D "$1" -m fast -w stop >/dev/null
}

psql_super() {
    psql -X -q -v ON_ERROR_STOP=1 -U "$TEZGO_SUPERUSER" -d postgres "$@"
}

# The terminal's plain login and the reports' read-only login: no superuser, no role or database
# making, no membership of the roles that reach the server's files, programs or other sessions.
# A login made here gets a new password, kept in the password file; a kept one (the terminal's
# login of an earlier installation) is used as it is.
ensure_roles() {
    local role password
    for role in "$TEZGO_ROLE" "$TEZGO_REPORT_ROLE"; do
        [ "$(psql_super -tAc "SELECT 1 FROM pg_roles WHERE rolname = '$role'")" != 1 ] || continue
        password=$(login_password "$role")
        # Through standard input: a password never shows in the process list.
        psql_super <<< "CREATE ROLE \"$role\" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION
            NOBYPASSRLS PASSWORD '${password//\'/\'\'}'"
    done
}

# The earlier set-up made the terminal's login the cluster's superuser.
login_is_superuser() {
    [ "$(psql -X -d postgres -tAc "SELECT rolsuper FROM pg_roles WHERE rolname = current_user" \
        2>/dev/null || true)" = t ]
}

# One set-up at a time on a server's folder: start_server and create_database hold a lock on it
# (descriptor 9, which the servers they start do not inherit) while they run.
lock_server_folder() {
    exec 9<"$TEZGO_PGDIR"
    flock -n 9 && return
    echo "$TEZGO_PGDIR klasöründe başka bir kurulum çalışıyor; bitmesi bekleniyor."
    flock 9
}

unlock_server_folder() {
    exec 9<&-
}

migrate() {
    TEZGO_PGDIR=$TEZGO_PGDIR TEZGO_PGPORT=$TEZGO_PGPORT bash "$TEZGO_ROOT/scripts/migrate.sh" "$@"
}

start_server() {
    local data=$TEZGO_PGDIR/data
    prepare_pgdir
    lock_server_folder
    # A move that an interruption left is finished or undone before anything else; where that
    # cannot be done the set-up stops, so a new cluster is made only where there was none.
    migrate settle || return
    if [ ! -f "$data/PG_VERSION" ]; then
        init_cluster "$data"
    fi
    start_cluster "$data"
    # A data folder of the earlier set-up is moved over. When that fails the old server runs as it
    # was, and the set-up goes on with the terminal's login as the server's superuser, as on an
    # installation made so by hand; the next start tries again. A move killed outright is settled
    # at once.
    if login_is_superuser; then
        migrate || migrate settle
        start_cluster "$data"
        ! login_is_superuser || TEZGO_SUPERUSER=$TEZGO_ROLE
    fi
    ensure_roles
    unlock_server_folder
}

# The server's notices ("… does not exist, skipping") are left out; warnings and errors show.
psql_db() {
    local db=$1
    shift
    PGOPTIONS="${PGOPTIONS:-} -c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 -d "$db" "$@"
}

# Every table's row count of a database, one "schema.table count" line each, in name order.
row_counts() {
    psql_db "$1" -tA -c "SELECT n.nspname || '.' || c.relname || ' ' || (xpath('/row/n/text()',
            query_to_xml(format('SELECT count(*) AS n FROM %I.%I', n.nspname, c.relname), false, true, '')))[1]::text
        FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
        WHERE c.relkind IN ('r', 'p') AND n.nspname NOT IN ('pg_catalog', 'information_schema')
            AND n.nspname NOT LIKE 'pg_toast%' ORDER BY 1"
}

# The read-only login's rights on a database (db/report_role.sql), applied by its owner.
grant_report_role() {
    PGOPTIONS="-c tezgo.report_role=$TEZGO_REPORT_ROLE" psql_db "$1" -1 -f "$TEZGO_ROOT/db/report_role.sql"
}

# Creates the working database, owned by the terminal's login, with the Turkish collation and
# applies the given files, as the owner. On an existing database it applies the server routines
# again (db/functions.sql replaces them and drops those a later version no longer has), so that
# the program never calls one that is missing. The read-only login's rights every time.
create_database() {
    local db=$1
    shift
    lock_server_folder
    if [ "$(psql_db postgres -tAc "SELECT 1 FROM pg_database WHERE datname = '$db'")" != 1 ]; then
        psql_super -c "CREATE DATABASE \"$db\" OWNER \"$TEZGO_ROLE\" TEMPLATE template0 ENCODING 'UTF8'
            LOCALE_PROVIDER icu ICU_LOCALE 'tr-TR' LOCALE 'C.UTF-8'"
        local f
        for f in "$@"; do
            psql_db "$db" -1 -f "$TEZGO_ROOT/db/$f"
        done
    elif ! psql_db "$db" -1 -f "$TEZGO_ROOT/db/functions.sql"; then
        echo "HATA: \"$db\" veritabanının sunucu işlevleri güncellenemedi (db/functions.sql); terminal" \
            "başlatılmadı. Sunucunun iletisi yukarıda." >&2
        return 1
    fi
    grant_report_role "$db"
    unlock_server_folder
}

# Database.ini in the home folder, pointing at the local server as the terminal's login; the
# reports log in as RaporUser. The passwords stay in PGPASSFILE.
write_database_ini() {
    local home=$1
    mkdir -p "$home"
    cat > "$home/Database.ini" <<INI
[Database]
Server=127.0.0.1
Database=$TEZGO_DB
User=$TEZGO_ROLE
Pass=#DEFAULT#
CustomConnStr=host=127.0.0.1 port=$TEZGO_PGPORT dbname=$TEZGO_DB user=$TEZGO_ROLE
RaporUser=$TEZGO_REPORT_ROLE
INI
}

# The default print layouts (db/rapor) in the home folder's "rapor"; layouts already there, as
# the users designed them, are kept.
install_default_layouts() {
    local home=$1
    local layout
    mkdir -p "$home/rapor"
    for layout in "$TEZGO_ROOT"/db/rapor/*.fr3; do
        [ -e "$home/rapor/${layout##*/}" ] || cp "$layout" "$home/rapor/"
    done
}
