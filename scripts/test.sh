#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs the whole test suite against a local server.
source "$(dirname "$0")/common.sh"
install_packages
build -DTEZGO_BUILD_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
start_server
# The fixture makes each test binary's database as the superuser; the tests log in as the
# terminal's and the reports' logins, as the terminal does.
export TEZGO_TEST_CONNINFO="host=127.0.0.1 port=$TEZGO_PGPORT user=$TEZGO_SUPERUSER dbname=postgres"
export TEZGO_TEST_USER=$TEZGO_ROLE TEZGO_TEST_REPORT_USER=$TEZGO_REPORT_ROLE
export TEZGO_DB_DIR=$TEZGO_ROOT/db
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$TEZGO_BUILD" --output-on-failure -j "${TEZGO_JOBS:-$(nproc)}" "$@"
