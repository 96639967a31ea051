#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and starts the terminal on a local demo database.
source "$(dirname "$0")/common.sh"
install_packages
build -DTEZGO_BUILD_TESTS=OFF -DTEZGO_BUILD_BENCH=OFF
start_server
create_database "$TEZGO_DB" schema.sql functions.sql demo.sql
export TEZGO_HOME=${TEZGO_HOME:-$TEZGO_PGDIR/../home}
[ -f "$TEZGO_HOME/Database.ini" ] || write_database_ini "$TEZGO_HOME"
install_default_layouts "$TEZGO_HOME"
exec "$TEZGO_BUILD/src/app/tezgo"
