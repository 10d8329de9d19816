#!/usr/bin/env bash
# Builds the Windows programs and lays out dist/ as a user unpacks it on a Windows PC:
# the loader's folder at the root, each configurator in its model folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

vkd_install_packages
vkd_build_win
vkd_build_native
vkd_layout_dist
vkd_log "dist/ laid out in $VKD_REPO/dist"
