# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the build scripts: ccache, where it is installed, shares the compiled units
# between the build folders (paths taken relative to the checkout, so that build/ and
# build-defaults/ compile alike). Sets vonel_cache to the CMake arguments that use it.
vonel_cache=()
if command -v ccache >/dev/null 2>&1; then
  vonel_cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  # Debug information names the folder it was compiled in; every build folder sits at the
  # same depth in the checkout, so the relative source paths it holds read alike from all.
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
fi
