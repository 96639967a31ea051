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
# The server's superuser, used only by these scripts (cluster, databases, roles), and the login
# they use as such (the terminal's own on an installation of the earlier set-up not yet moved);
# the terminal's plain login, which owns the working databases' objects; the user SQL reports'
# read-only login.
CLUSTER_SUPERUSER=postgres
TEZGO_SUPERUSER=$CLUSTER_SUPERUSER
TEZGO_ROLE=tezgo
TEZGO_REPORT_ROLE=tezgo_rapor
export PGPASSFILE=$TEZGO_PGDIR/pgpass
export PGHOST=127.0.0.1 PGPORT=$TEZGO_PGPORT PGUSER=$TEZGO_ROLE

PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev
    libqt6opengl6-dev libgl-dev libxlsxwriter-dev libzint-dev libpq-dev postgresql-15
    postgresql-contrib libgtest-dev libgmock-dev unzip poppler-utils fonts-dejavu-core xvfb
    iptables iproute2)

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

server_running() {
    as_pg_owner "$PGBIN/pg_ctl" -D "$1" status >/dev/null 2>&1
}

# Starts a cluster unless it runs: listening on 127.0.0.1, or, given a socket folder, only on a
# socket there. When it does not start, a HATA line says why in Turkish (pg_ctl's own lines are
# left out: they only point at the log).
start_cluster() {
    local data=$1 listen=127.0.0.1 socket=$1 log=$1/server.log logged=0 said
    [ $# = 1 ] || listen= socket=$2
    ! server_running "$data" || return 0
    [ ! -f "$log" ] || logged=$(stat -c %s "$log")
    if said=$(as_pg_owner "$PGBIN/pg_ctl" -D "$data" -l "$log" -w \
        -o "-p $TEZGO_PGPORT -c listen_addresses='$listen' -k '$socket'" start 2>&1 >/dev/null 9<&-); then
        return 0
    fi
    echo "HATA: Veritabanı sunucusu başlatılamadı: $(start_failure "$data" "$listen" \
        "$(tail -c +$((logged + 1)) "$log" 2>/dev/null)" "$said"); ayrıntılar $log dosyasında." >&2
    return 1
}

# Why a server did not start, with what to do, from what this attempt wrote to its log: another
# program on the port (named where the system tells), a setting the server refused, else the
# server's own last fatal line (pg_ctl's when the server wrote none).
start_failure() {
    local data=$1 listen=$2 log=$3 said=$4 holder refused
    if [ -n "$listen" ] && holder=$(port_holder "$data"); then
        echo "$TEZGO_PGPORT numaralı bağlantı noktasını başka bir program kullanıyor ($holder). O programı" \
            "durdurup yeniden başlatın"
    elif refused=$(grep -E '(LOG|FATAL): +(invalid value for parameter|unrecognized configuration parameter|parameter .* cannot be changed|syntax error in file|configuration file)' <<< "$log"); then
        echo "sunucu bir ayarı kabul etmedi: $(message_text <<< "$refused" | paste -sd ';' - | sed 's/;/; /g')." \
            "Ayarı düzeltip yeniden başlatın"
    elif grep -Eq '(FATAL|PANIC): ' <<< "$log"; then
        echo "sunucunun iletisi: $(grep -E '(FATAL|PANIC): ' <<< "$log" | tail -n 1 | message_text)"
    else
        echo "pg_ctl'nin iletisi: $(head -n 1 <<< "$said")"
    fi
}

# A server log line's message, without the time, process and level in front of it.
message_text() {
    sed 's/^[^]]*\] [A-Z]*: *//'
}

# The programs that listen on the server's TCP port, as "name, süreç pid", the data folder's own
# server aside; fails when none does. A program of another user is named only to root.
port_holder() {
    local own=none listeners holders
    [ ! -f "$1/postmaster.pid" ] || own=$(head -n 1 "$1/postmaster.pid")
    listeners=$(ss -Hltnp "sport = :$TEZGO_PGPORT" 2>/dev/null) || return 1
    [ -n "$listeners" ] || return 1
    holders=$(grep -Po '\("\K[^"]*",pid=[0-9]+' <<< "$listeners" | grep -v "pid=$own\$" |
        sed 's/",pid=/, süreç /' | sort -u | paste -sd ';' - | sed 's/;/; /g')
    if [ -n "$holders" ]; then
        echo "$holders"
    elif ! grep -q "pid=$own," <<< "$listeners"; then
        echo "adı görülemedi"
    else
        return 1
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
    TEZGO_SUPERUSER=$CLUSTER_SUPERUSER
    prepare_pgdir
    lock_server_folder
    # A move that an interruption left is finished or undone before anything else; where that
    # cannot be done the set-up stops, so a new cluster is made only where there was none.
    migrate settle || return
    if [ ! -f "$data/PG_VERSION" ]; then
        init_cluster "$data" || return
    fi
    start_data_server || return
    # A data folder of the earlier set-up is moved over. When that fails the old server runs as it
    # was, and the set-up goes on with the terminal's login as the server's superuser, as on an
    # installation made so by hand; the next start tries again. A move killed outright is settled
    # at once.
    if login_is_superuser; then
        migrate || migrate settle || return
        start_data_server || return
        ! login_is_superuser || TEZGO_SUPERUSER=$TEZGO_ROLE
    fi
    ensure_roles
    limit_dead_client_sessions
    unlock_server_folder
}

# Starts the data folder's server unless it runs. The old folder that a move kept is the only
# copy of the data besides the new one until the new server runs: only then may it go.
start_data_server() {
    local data=$TEZGO_PGDIR/data kept
    ! server_running "$data" || return 0
    kept=$(compgen -G "$data.eski-*" | sort | tail -n 1) || true
    if ! start_cluster "$data"; then
        [ -z "$kept" ] || echo "Eski veri klasörü $kept, yeni sunucu çalışana dek silinmemeli." >&2
        return 1
    fi
    [ -z "$kept" ] || echo "Yeni sunucu çalışıyor; eski veri klasörü $kept artık silinebilir."
}

# A counter whose machine or network died leaves no session, and so no lock, on the server for
# more than about a minute: the server probes a silent connection after 10 s, every 5 s, ends it
# after 4 unanswered probes, and ends one whose sent data goes unacknowledged for 30 s. Written
# to the server's own settings once, also on a server an earlier set-up started; sessions begun
# after the reload get them.
DEAD_CLIENT_LIMITS="tcp_keepalives_count=4 tcp_keepalives_idle=10 tcp_keepalives_interval=5 tcp_user_timeout=30000"

limit_dead_client_sessions() {
    local setting alter=() i
    ! dead_client_limits_set || return 0
    for setting in $DEAD_CLIENT_LIMITS; do
        alter+=(-c "ALTER SYSTEM SET ${setting%%=*} = ${setting#*=}")
    done
    psql_super "${alter[@]}" -c "SELECT pg_reload_conf()" >/dev/null
    # The server reads its settings again in its own time; every session after that has them.
    for i in $(seq 100); do
        ! dead_client_limits_set || return 0
        sleep 0.1
    done
}

# Whether a new session has the limits.
dead_client_limits_set() {
    [ "$(psql_super -tAc "SELECT bool_and(setting = split_part(wanted, '=', 2))
        FROM unnest(string_to_array('$DEAD_CLIENT_LIMITS', ' ')) wanted
        JOIN pg_settings ON name = split_part(wanted, '=', 1)")" = t ]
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
# applies the given files, as the owner. On an existing database it brings the server routines up
# to date (db/functions.sql replaces them and drops those a later version no longer has), so that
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
            if [ "$f" = functions.sql ]; then
                apply_functions "$db"
            else
                psql_db "$db" -1 -f "$TEZGO_ROOT/db/$f"
            fi
        done
    else
        update_functions "$db" || return
    fi
    grant_report_role "$db"
    unlock_server_folder
}

# db/functions.sql as a database holds it: the file's SHA-256, kept as the database's comment.
# Reading it locks nothing that a session waits on.
functions_version() {
    echo "db/functions.sql sha256:$(sha256sum "$TEZGO_ROOT/db/functions.sql" | cut -d ' ' -f 1)"
}

applied_functions_version() {
    psql_db "$1" -tAc "SELECT shobj_description(oid, 'pg_database') FROM pg_database
        WHERE datname = current_database()"
}

# Applies db/functions.sql and notes its version, in one transaction; more psql options may follow
# the database.
apply_functions() {
    local db=$1
    shift
    psql_db "$db" -1 "$@" -f "$TEZGO_ROOT/db/functions.sql" -c "DO \$\$ BEGIN
        EXECUTE format('COMMENT ON DATABASE %I IS %L', current_database(), '$(functions_version)'); END \$\$"
}

# How long applying db/functions.sql to a database in use waits for each lock.
FUNCTIONS_LOCK_WAIT=5

# Applies db/functions.sql to an existing database only when the database holds another version.
# Replacing a view waits for every session reading it, and every later reader of the view waits
# behind that: so the wait is bounded, and when it runs out nothing has changed and the terminal,
# newer than the routines in place, is not started.
update_functions() {
    local db=$1 errors
    [ "$(applied_functions_version "$db")" != "$(functions_version)" ] || return 0
    echo "\"$db\" veritabanının sunucu işlevleri güncelleniyor (db/functions.sql); öteki terminallerin" \
        "okumaları en çok $FUNCTIONS_LOCK_WAIT saniye bekleyebilir."
    if errors=$(PGOPTIONS="-c lock_timeout=${FUNCTIONS_LOCK_WAIT}s" apply_functions "$db" -v VERBOSITY=verbose \
        2>&1 >/dev/null); then
        server_said "$errors"
        return 0
    fi
    if grep -q 'ERROR: *55P03:' <<< "$errors"; then
        echo "HATA: \"$db\" veritabanının sunucu işlevleri güncellenemedi: öteki terminallerde süren bir" \
            "rapor ya da okuma, değişecek bir görünümü $FUNCTIONS_LOCK_WAIT saniyeden uzun tuttu; hiçbir şey" \
            "değişmedi. Terminal başlatılmadı: öteki terminallerdeki raporlar bitince yeniden başlatın." >&2
    else
        server_said "$errors"
        echo "HATA: \"$db\" veritabanının sunucu işlevleri güncellenemedi (db/functions.sql); terminal" \
            "başlatılmadı. Sunucunun iletisi yukarıda." >&2
    fi
    return 1
}

# What psql printed with the server's verbose messages, without the lines that name the server's
# own source.
server_said() {
    [ -z "$1" ] || grep -v '^LOCATION:' <<< "$1" >&2 || true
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
