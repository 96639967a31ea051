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
export PGPASSFILE=$TEZGO_PGDIR/pgpass
export PGHOST=127.0.0.1 PGPORT=$TEZGO_PGPORT PGUSER=tezgo

PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev
    libqt6opengl6-dev libgl-dev libxlsxwriter-dev libzint-dev libpq-dev postgresql-15
    postgresql-contrib libgtest-dev libgmock-dev unzip poppler-utils fonts-dejavu-core xvfb)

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

# Runs a command as the owner of the server's data: postgres when we are root (the server
# refuses to run as root), ourselves otherwise.
as_pg_owner() {
    if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start_server() {
    local data=$TEZGO_PGDIR/data
    if [ ! -f "$data/PG_VERSION" ]; then
        mkdir -p "$TEZGO_PGDIR"
        chmod 700 "$TEZGO_PGDIR"
        local password
        password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
        printf '%s\n' "$password" > "$TEZGO_PGDIR/pwfile"
        mkdir -p "$data"
        if [ "$(id -u)" = 0 ]; then
            chown postgres "$data" "$TEZGO_PGDIR/pwfile"
            chmod 755 "$TEZGO_PGDIR"
        fi
        as_pg_owner "$PGBIN/initdb" -D "$data" -U tezgo --pwfile="$TEZGO_PGDIR/pwfile" -E UTF8 \
            --locale=C.UTF-8 --auth=scram-sha-256 >/dev/null
        rm -f "$TEZGO_PGDIR/pwfile"
        printf '127.0.0.1:%s:*:tezgo:%s\n' "$TEZGO_PGPORT" "$password" > "$PGPASSFILE"
        chmod 600 "$PGPASSFILE"
    fi
    if ! as_pg_owner "$PGBIN/pg_ctl" -D "$data" status >/dev/null 2>&1; then
        as_pg_owner "$PGBIN/pg_ctl" -D "$data" -l "$data/server.log" -w \
            -o "-p $TEZGO_PGPORT -c listen_addresses=127.0.0.1 -k $data" start >/dev/null
    fi
}

psql_db() {
    local db=$1
    shift
    psql -X -q -v ON_ERROR_STOP=1 -d "$db" "$@"
}

# Creates the working database with the Turkish collation and applies the given files once.
create_database() {
    local db=$1
    shift
    if [ "$(psql_db postgres -tAc "SELECT 1 FROM pg_database WHERE datname = '$db'")" = 1 ]; then
        return
    fi
    psql_db postgres -c "CREATE DATABASE \"$db\" TEMPLATE template0 ENCODING 'UTF8'
        LOCALE_PROVIDER icu ICU_LOCALE 'tr-TR' LOCALE 'C.UTF-8'"
    for f in "$@"; do
        psql_db "$db" -1 -f "$TEZGO_ROOT/db/$f"
    done
}

# Database.ini in the home folder, pointing at the local server; the password stays in PGPASSFILE.
write_database_ini() {
    local home=$1
    mkdir -p "$home"
    cat > "$home/Database.ini" <<INI
[Database]
Server=127.0.0.1
Database=$TEZGO_DB
User=tezgo
Pass=#DEFAULT#
CustomConnStr=host=127.0.0.1 port=$TEZGO_PGPORT dbname=$TEZGO_DB user=tezgo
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
