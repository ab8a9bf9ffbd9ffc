#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts Vonel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/app/vonel
