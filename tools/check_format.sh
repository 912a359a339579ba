#!/usr/bin/env bash
# Every tracked C++ source is in the house format (.clang-format); code that is a table by
# nature marks itself off with "// clang-format off".
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${files[@]}"
