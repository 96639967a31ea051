#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs the whole test suite against a local server.
source "$(dirname "$0")/common.sh"
install_packages
build -DTEZGO_BUILD_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
start_server
test_environment
ctest --test-dir "$TEZGO_BUILD" --output-on-failure -j "${TEZGO_JOBS:-$(nproc)}" "$@"
