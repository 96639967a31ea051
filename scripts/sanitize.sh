#!/usr/bin/env bash
# The row store's and the grid's tests once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own: a memory error or undefined behaviour
# fails the test. Sets up what test.sh sets up, and runs only these two test binaries.
source "$(dirname "$0")/common.sh"
TEZGO_SANITIZE_BUILD=${TEZGO_SANITIZE_BUILD:-$TEZGO_ROOT/build-asan}
TESTS=(test_platform_db test_platform_grid)
install_packages
cmake -S "$TEZGO_ROOT" -B "$TEZGO_SANITIZE_BUILD" -G Ninja -DTEZGO_SANITIZE=ON -DTEZGO_BUILD_TESTS=ON \
    -DTEZGO_BUILD_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$TEZGO_SANITIZE_BUILD" -j "${TEZGO_JOBS:-$(nproc)}" --target "${TESTS[@]}"
start_server
test_environment
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir "$TEZGO_SANITIZE_BUILD" --output-on-failure -R "^($(IFS='|' && echo "${TESTS[*]}"))\$" "$@"
