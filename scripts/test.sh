#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
(cd .. && bash scripts/package-check.sh build)   # the Debian package, built and checked

# The readers of outside files, fuzzed for a short fixed number of inputs (scripts/fuzz.sh).
(cd .. && bash scripts/fuzz.sh)
