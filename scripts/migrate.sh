#!/usr/bin/env bash
# Moves the databases of a data folder made by the earlier set-up, where the terminal's login was
# the server's superuser (the cluster's bootstrap role, which cannot give that up), to a new
# cluster whose superuser is TEZGO_SUPERUSER. start_server runs it with the old server running,
# holding the lock on the server's folder.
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
# Before each step the move notes it in a state file, so that it can be broken off at any instant:
# on a failure, Ctrl-C, SIGHUP or SIGTERM it undoes what it did, starts the old server as it was,
# says why in a "HATA" line and exits non-zero (the set-up goes on with the old installation, and
# the next start tries again); a move killed outright is finished or undone by the next start
# (`migrate.sh settle`, run by start_server before anything else). Once the new folder is in place
# the move is complete.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

DATA=$TEZGO_PGDIR/data
NEW=$TEZGO_PGDIR/data.yeni
KEPT=$DATA.eski-$(date +%Y%m%d-%H%M%S)
# The dumps, each database's row counts and collation, and the password file of the move's own
# connections.
WORK=$TEZGO_PGDIR/tasima
# The only way into either cluster while the move runs.
SOCKET=$TEZGO_PGDIR/tasima-soket
# The step under way: "yedek" (the dumps), "yukleme" (the new cluster), "degisim <kept folder>"
# (the two renames that put the new folder in the old one's place) or "geri <kept folder>" (the
# same undone).
STATE=$TEZGO_PGDIR/tasima.durum
MOVED="NOT datistemplate AND datname <> 'postgres'"

reason="beklenmeyen bir hata oluştu"
signal=

# Test hook: the move stops itself (SIGSTOP) once, at the step that TEZGO_TEST_MOVE_PAUSE names,
# so that a test can break it off at that instant. Inert when the variable is unset.
pause_for_test() {
    [ "${TEZGO_TEST_MOVE_PAUSE:-}" = "$1" ] || return 0
    TEZGO_TEST_MOVE_PAUSE=
    kill -STOP $$
}

sync_pgdir() {
    sync "$TEZGO_PGDIR"
}

# Notes the step the move is about to take, durably: a whole file or none, even on power loss.
enter_step() {
    printf '%s\n' "$*" > "$STATE.yeni"
    sync "$STATE.yeni"
    mv -T "$STATE.yeni" "$STATE"
    sync_pgdir
}

rename_folder() {
    mv -T "$1" "$2" && sync_pgdir
}

# Stops a cluster; nothing when it is not running.
stop_if_running() {
    server_running "$1" || return 0
    stop_cluster "$1"
}

# A data folder's server that a move left running: its socket in the move's folder, or no TCP
# listener (postmaster.pid's fifth and sixth lines; a server still starting has not written all
# eight).
left_by_move() {
    local pidfile=$1/postmaster.pid lines=()
    [ -f "$pidfile" ] && server_running "$1" || return 1
    mapfile -t lines < "$pidfile"
    [ "${lines[4]:-}" = "$SOCKET" ] || { [ ${#lines[@]} -ge 8 ] && [ -z "${lines[5]}" ]; }
}

# What an attempt leaves: the new folder and its server, the dumps with their password file, the
# socket folder, a half-written state file, a new cluster's password file; also the dump folders
# (tasima-<date-time>) that failed moves of earlier set-ups left.
discard_attempt() {
    if [ -f "$NEW/postmaster.pid" ]; then
        as_pg_owner "$PGBIN/pg_ctl" -D "$NEW" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$NEW" "$WORK" "$SOCKET" "$TEZGO_PGDIR"/tasima-* "$STATE.yeni" "$TEZGO_PGDIR/pwfile"
}

# Where the two renames stand: "old" (the old folder in place, the new one beside it), "between"
# (the old one kept, the new one beside it), "new" (the new one in place, the old one kept), or
# "unknown".
swap_layout() {
    local kept=$1
    if [ -e "$DATA" ] && [ -e "$NEW" ] && [ ! -e "$kept" ]; then
        echo old
    elif [ ! -e "$DATA" ] && [ -e "$NEW" ] && [ -e "$kept" ]; then
        echo between
    elif [ -e "$DATA" ] && [ ! -e "$NEW" ] && [ -e "$kept" ]; then
        echo new
    else
        echo unknown
    fi
}

# Takes the two renames from wherever they stand to the new folder in place (forward) or the old
# one (back).
swap() {
    local direction=$1 kept=$2
    case $direction:$(swap_layout "$kept") in
        forward:old) rename_folder "$DATA" "$kept" && rename_folder "$NEW" "$DATA" ;;
        forward:between) rename_folder "$NEW" "$DATA" ;;
        back:new) stop_if_running "$DATA" && rename_folder "$DATA" "$NEW" && rename_folder "$kept" "$DATA" ;;
        back:between) rename_folder "$kept" "$DATA" ;;
        forward:new | back:old) ;;
        *) return 1 ;;
    esac
}

# Brings the server's folder back to one whole installation after the step the state file notes:
# the old folder in place after the dumps or the new cluster's making; the renames taken to the
# end the direction says (forward or back) when they were under way; the move's leftovers removed.
# Keeps everything and fails when the folders are not as the step leaves them.
settle_step() {
    local direction=$1 step kept
    read -r step kept < "$STATE" || return 1
    [ -z "$kept" ] || kept=$TEZGO_PGDIR/$kept
    if [ "$step" = degisim ] && [ "$direction" = back ]; then
        enter_step geri "${kept##*/}" || return 1
        step=geri
    fi
    case $step in
        yedek | yukleme) ;;
        degisim) swap forward "$kept" || return 1 ;;
        geri) swap back "$kept" || return 1 ;;
        *) return 1 ;;
    esac
    ! left_by_move "$DATA" || stop_cluster "$DATA" || return 1
    [ -f "$DATA/PG_VERSION" ] || return 1
    discard_attempt
    rm -f "$STATE"
    sync_pgdir
}

# The names in the server's folder that match the patterns, on one line.
names_in_pgdir() {
    local pattern
    for pattern; do
        compgen -G "$TEZGO_PGDIR/$pattern" || true
    done | sed 's|.*/||' | paste -sd ',' - | sed 's/,/, /g'
}

cannot_settle() {
    local also=
    [ ! -f "$STATE" ] || also=", $STATE dosyasını silip"
    echo "HATA: Yarıda kalmış bir taşıma düzeltilemedi; $TEZGO_PGDIR içinde: $(names_in_pgdir data "data.*" "tasima*")." \
        "Hiçbir şey silinmedi ve yeni kurulum yapılmadı. Verileri taşıyan klasörü $DATA adıyla yerine" \
        "koyup$also yeniden başlatın." >&2
    exit 1
}

# Run by start_server before anything else: finishes or undoes a move that an interruption left,
# and says what it found and what it did. Without a state file (a move of an earlier set-up noted
# none) it stops a server left without a TCP listener and removes the dumps, the socket folder and
# the password files, but never a data folder; with none in place it stops there.
settle() {
    local step kept when left folder
    if [ -f "$STATE" ]; then
        read -r step kept < "$STATE" || true
        case $step in
            yedek) when="veritabanları yedeklenirken" ;;
            yukleme) when="yeni kurulum hazırlanırken" ;;
            degisim) when="yeni veri klasörü eskisinin yerine konurken" ;;
            *) when="eski kuruluma dönülürken" ;;
        esac
        echo "Yarıda kalmış bir taşıma bulundu: $when kesilmiş."
        settle_step forward || cannot_settle
        if [ "$step" = degisim ]; then
            echo "Yeni kurulum tamamdı ve yerine kondu; eski veri klasörü saklandı: $TEZGO_PGDIR/$kept."
        else
            echo "Eski kurulum yerinde, olduğu gibi; taşımanın bıraktıkları silindi ve taşıma yeniden denenecek."
        fi
        return
    fi
    if [ ! -f "$DATA/PG_VERSION" ] && compgen -G "$DATA.*" >/dev/null; then
        cannot_settle
    fi
    left=$(names_in_pgdir "tasima*" pwfile)
    for folder in "$DATA" "$NEW"; do
        if left_by_move "$folder"; then
            stop_cluster "$folder"
            left+="${left:+, }${folder##*/} klasörünün yalnız taşımaya açık sunucusu"
        fi
    done
    [ -n "$left" ] || return 0
    rm -rf "$TEZGO_PGDIR"/tasima* "$TEZGO_PGDIR/pwfile"
    echo "Yarıda kalmış bir taşımanın bıraktıkları bulundu ve kaldırıldı: $left"
}

# On a failed or broken-off move: the old folder back in its place and its server running as it
# was.
fail_move() {
    set +e
    trap '' INT HUP TERM
    local outcome="Eski kurulum olduğu gibi çalışıyor ve terminal onunla açılıyor"
    [ -z "$signal" ] || outcome="Eski kurulum olduğu gibi çalışıyor"
    if [ -f "$STATE" ] && ! settle_step back; then
        echo "HATA: Veritabanları taşınamadı: $reason. Eski kurulum yerine konamadı;" \
            "bir sonraki başlatma yeniden deneyecek." >&2
    elif start_cluster "$DATA"; then
        echo "HATA: Veritabanları taşınamadı: $reason. $outcome; taşıma bir sonraki başlatmada" \
            "yeniden denenecek." >&2
    else
        echo "HATA: Veritabanları taşınamadı: $reason. Eski sunucu da başlatılamadı;" \
            "nedeni $DATA/server.log dosyasında." >&2
    fi
    raise_caught_signal
    exit 1
}

# Ends the script by the signal it caught, as if it had not been caught, so that the set-up that
# runs it stops too.
raise_caught_signal() {
    [ -n "$signal" ] || return 0
    trap - "$signal"
    kill -s "$signal" $$
}

broken_off() {
    signal=$1
    reason="taşıma yarıda kesildi"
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

move() {
    echo "Eski kurulum bulundu: '$TEZGO_ROLE' sunucunun süper kullanıcısı. Veritabanları yeni bir kuruluma" \
        "taşınıyor; bu sırada hiçbir terminal sunucuya bağlanamaz."
    trap fail_move EXIT
    trap 'broken_off INT' INT
    trap 'broken_off HUP' HUP
    trap 'broken_off TERM' TERM
    discard_attempt
    check_room
    local dbs=() db
    mapfile -t dbs < <(psql_db postgres -tAc "SELECT datname FROM pg_database WHERE $MOVED ORDER BY 1")

    reason="eski sunucu yalnız taşımaya açık olarak yeniden başlatılamadı"
    enter_step yedek
    stop_cluster "$DATA"
    use_private_socket
    start_cluster "$DATA" "$SOCKET"
    for db in "${dbs[@]}"; do
        dump_database "$db"
        pause_for_test yedek
    done
    reason="eski sunucu durdurulamadı"
    stop_cluster "$DATA"

    reason="yeni kurulum hazırlanamadı"
    enter_step yukleme
    init_cluster "$NEW"
    start_cluster "$NEW" "$SOCKET"
    ensure_roles
    for db in "${dbs[@]}"; do
        restore_database "$db"
        pause_for_test yukleme
    done
    reason="yeni kurulum durdurulamadı"
    stop_cluster "$NEW"
    cleanly_shut_down "$NEW"

    reason="veri klasörleri yer değiştiremedi"
    enter_step degisim "${KEPT##*/}"
    rename_folder "$DATA" "$KEPT"
    pause_for_test degisim
    rename_folder "$NEW" "$DATA"
    # The new folder is in place: the move is complete. A signal now ends the script only once the
    # move's leftovers are gone; start_server starts the new cluster.
    trap - EXIT
    trap 'signal=INT' INT
    trap 'signal=HUP' HUP
    trap 'signal=TERM' TERM
    pause_for_test yerinde
    rm -rf "$WORK" "$SOCKET"
    rm -f "$STATE"
    sync_pgdir
    echo "Taşıma tamamlandı: '$TEZGO_ROLE' artık sade bir rol, sunucunun süper kullanıcısı '$TEZGO_SUPERUSER'."
    echo "Eski veri klasörü saklandı: $KEPT."
    raise_caught_signal
}

case ${1:-} in
    settle) settle ;;
    *) move ;;
esac
