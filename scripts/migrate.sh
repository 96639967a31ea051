#!/usr/bin/env bash
# Moves the databases of a data folder made by the earlier set-up, where the terminal's login was
# the server's superuser (the cluster's bootstrap role, which cannot give that up), to a new
# cluster whose superuser is TEZGO_SUPERUSER. start_server runs it with the old server running.
#
# The move is exclusive: the old server is stopped, which ends every terminal's session, and both
# clusters then run with no TCP listener and their socket in a folder only the server's owner
# reaches. So the dumps hold every row committed before that stop, and nothing is written after.
# Each database is restored as the terminal's login, so that it owns every object, with its own
# collation, and its row counts are compared. The terminal's login keeps its password, so
# Database.ini and the password file stay valid. The new folder takes the old one's place only
# once its control data shows a clean shutdown (pg_ctl stop succeeds even when the shutdown
# checkpoint failed); the old folder is kept beside it.
#
# On any failure the new folder and the dumps are removed, the old server is started as it was
# and a "HATA" line says why; the script exits non-zero, the set-up goes on with the old
# installation and the next start tries again.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

DATA=$TEZGO_PGDIR/data
NEW=$TEZGO_PGDIR/data.yeni
KEPT=$DATA.eski-$(date +%Y%m%d-%H%M%S)
# The dumps, each database's row counts and collation, and the password file of the move's own
# connections.
WORK=$TEZGO_PGDIR/tasima
# The only way into either cluster while the move runs.
SOCKET=$TEZGO_PGDIR/tasima-soket
MOVED="NOT datistemplate AND datname <> 'postgres'"

reason="beklenmeyen bir hata oluştu"
old_private=
swapped=

# Stops a cluster; nothing when it is not running.
stop_if_running() {
    as_pg_owner "$PGBIN/pg_ctl" -D "$1" status >/dev/null 2>&1 || return 0
    stop_cluster "$1"
}

# What an attempt leaves: the new folder and its server, the dumps, the socket folder; also the
# dump folders (tasima-<date-time>) that failed moves of earlier set-ups left.
discard_attempt() {
    if [ -f "$NEW/postmaster.pid" ]; then
        as_pg_owner "$PGBIN/pg_ctl" -D "$NEW" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$NEW" "$WORK" "$SOCKET" "$TEZGO_PGDIR"/tasima-* "$TEZGO_PGDIR/pwfile"
}

# On a failed move: the old folder back in its place and its server running as it was.
restore_old_installation() {
    set +e
    if [ -n "$swapped" ]; then
        stop_if_running "$DATA"
        [ ! -e "$DATA" ] || mv -T "$DATA" "$NEW"
        mv -T "$KEPT" "$DATA"
    fi
    discard_attempt
    [ -z "$old_private" ] || stop_if_running "$DATA"
    if start_cluster "$DATA"; then
        echo "HATA: Veritabanları taşınamadı: $reason. Eski kurulum olduğu gibi çalışıyor ve terminal" \
            "onunla açılıyor; taşıma bir sonraki başlatmada yeniden denenecek." >&2
    else
        echo "HATA: Veritabanları taşınamadı: $reason. Eski sunucu da başlatılamadı;" \
            "nedeni $DATA/server.log dosyasında." >&2
    fi
    exit 1
}

# A byte count as a user reads it, rounded up: whole megabytes, from 1 GB up gigabytes with one
# decimal.
size_text() {
    local mb=$((($1 + 1048575) / 1048576)) tenths
    if [ $mb -lt 1024 ]; then
        echo "$mb MB"
    else
        tenths=$(((mb * 10 + 1023) / 1024))
        echo "$((tenths / 10)),$((tenths % 10)) GB"
    fi
}

# The dumps and the new cluster each take at most the databases' size, and the restore writes
# about as much again to the new cluster's write-ahead log; 64 MB more for the new cluster's own
# databases.
check_room() {
    local size need free
    size=$(psql_db postgres -tAc "SELECT coalesce(sum(pg_database_size(datname)), 0) FROM pg_database
        WHERE $MOVED")
    need=$((3 * size + 64 * 1048576))
    free=$(df -B1 --output=avail "$TEZGO_PGDIR" | tail -n 1 | tr -d ' ')
    if [ "$free" -lt "$need" ]; then
        reason="$TEZGO_PGDIR klasörünün diskinde yer yetmiyor; yedekler ve yeni kurulum için"
        reason+=" $(size_text $((need - free))) daha boş yer açın"
        return 1
    fi
}

# The move's own connections go through the private socket. Its password file holds the
# installation's lines, and each again for that socket; every login's password is made before, in
# the installation's file, so that nothing new is written to the private one.
use_private_socket() {
    local login line host=${SOCKET//\\/\\\\}
    host=${host//:/\\:}
    for login in "$TEZGO_SUPERUSER" "$TEZGO_ROLE" "$TEZGO_REPORT_ROLE"; do
        login_password "$login" >/dev/null
    done
    (umask 077 && mkdir "$WORK" "$SOCKET")
    [ "$(id -u)" != 0 ] || chown postgres "$SOCKET"
    (umask 077 && {
        cat "$PGPASSFILE"
        while IFS= read -r line; do
            [[ $line != "127.0.0.1:$TEZGO_PGPORT:"* ]] || printf '%s:%s\n' "$host" "${line#127.0.0.1:}"
        done < "$PGPASSFILE"
    } > "$WORK/pgpass")
    export PGHOST=$SOCKET PGPASSFILE=$WORK/pgpass
}

dump_database() {
    local db=$1
    reason="\"$db\" veritabanı yedeklenemedi"
    psql_db postgres -tA -F '|' -c "SELECT pg_encoding_to_char(encoding), datlocprovider,
        coalesce(daticulocale, ''), datcollate, datctype FROM pg_database WHERE datname = '$db'" \
        > "$WORK/$db.locale"
    row_counts "$db" > "$WORK/$db.rows"
    pg_dump -Fc -d "$db" -f "$WORK/$db.dump"
}

restore_database() {
    local db=$1 encoding provider icu collate ctype locale
    reason="\"$db\" veritabanı yeni kuruluma yüklenemedi"
    IFS='|' read -r encoding provider icu collate ctype < "$WORK/$db.locale"
    locale="LC_COLLATE '$collate' LC_CTYPE '$ctype'"
    [ "$provider" != i ] || locale="LOCALE_PROVIDER icu ICU_LOCALE '$icu' $locale"
    psql_super -c "CREATE DATABASE \"$db\" OWNER \"$TEZGO_ROLE\" TEMPLATE template0 ENCODING '$encoding' $locale"
    pg_restore --no-owner --no-acl --exit-on-error --single-transaction -d "$db" "$WORK/$db.dump"
    grant_report_role "$db"
    if ! row_counts "$db" | cmp -s - "$WORK/$db.rows"; then
        reason="\"$db\" veritabanının satır sayıları taşımadan sonra tutmuyor"
        return 1
    fi
}

cleanly_shut_down() {
    reason="yeni kurulum düzgün kapanmadı (diskte yer kalmamış olabilir)"
    [[ $(LC_ALL=C "$PGBIN/pg_controldata" -D "$1") =~ $'\n'"Database cluster state: "+"shut down"$'\n' ]]
}

echo "Eski kurulum bulundu: '$TEZGO_ROLE' sunucunun süper kullanıcısı. Veritabanları yeni bir kuruluma" \
    "taşınıyor; bu sırada hiçbir terminal sunucuya bağlanamaz."
trap restore_old_installation EXIT
discard_attempt
check_room
dbs=()
mapfile -t dbs < <(psql_db postgres -tAc "SELECT datname FROM pg_database WHERE $MOVED ORDER BY 1")

reason="eski sunucu yalnız taşımaya açık olarak yeniden başlatılamadı"
stop_cluster "$DATA"
old_private=1
use_private_socket
start_cluster "$DATA" "$SOCKET"
for db in "${dbs[@]}"; do
    dump_database "$db"
done
reason="eski sunucu durdurulamadı"
stop_cluster "$DATA"

reason="yeni kurulum hazırlanamadı"
init_cluster "$NEW"
start_cluster "$NEW" "$SOCKET"
ensure_roles
for db in "${dbs[@]}"; do
    restore_database "$db"
done
reason="yeni kurulum durdurulamadı"
stop_cluster "$NEW"
cleanly_shut_down "$NEW"

reason="taşınan kurulum başlatılamadı"
mv -T "$DATA" "$KEPT"
swapped=1
mv -T "$NEW" "$DATA"
start_cluster "$DATA"
trap - EXIT
rm -rf "$WORK" "$SOCKET"
echo "Taşıma tamamlandı: '$TEZGO_ROLE' artık sade bir rol, sunucunun süper kullanıcısı '$TEZGO_SUPERUSER'."
echo "Eski veri klasörü saklandı: $KEPT (yeni kurulum sorunsuz çalışıyorsa silinebilir)."
