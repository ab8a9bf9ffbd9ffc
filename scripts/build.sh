#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then configures and builds Vonel, its tests and its benchmarks
# in build/. A plain `cmake -S . -B build && cmake --build build` needs none of this script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/ccache.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVONEL_BUILD_BENCHMARKS=ON "${vonel_cache[@]}" >/dev/null
cmake --build build --parallel "$(nproc)"
