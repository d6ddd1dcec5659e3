#!/usr/bin/env bash
# Fetches Debian's source packages of the libraries that the portable Linux binaries link statically
# (cmake/PortableLinuxBinaries.cmake builds them) into a folder, once: the same versions as the
# system's own, from the same Debian archive as its binary packages, with their Debian patches.
# Usage: tools/fetch-debian-sources.sh [FOLDER]   (default: ~/.cache/pulvex/debian-sources)
set -euo pipefail
folder="${1:-${PULVEX_DEBIAN_SOURCES:-$HOME/.cache/pulvex/debian-sources}}"
packages=(zlib libpng1.6 freetype libjpeg-turbo)

have_all=1
for package in "${packages[@]}"; do
    compgen -G "$folder/${package}_*.dsc" > /dev/null || have_all=0
done
[ "$have_all" -eq 1 ] && exit 0

# The source entries of the archive the system's binary packages come from, in an apt setup of our
# own, so that the system's is left as it is.
apt_dir="$(mktemp -d)"
trap 'rm -rf "$apt_dir"' EXIT
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources"
for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] && sed 's/^Types: deb$/Types: deb-src/' "$list" > "$apt_dir/sources/$(basename "$list")"
done
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list > "$apt_dir/sources/from-list.list"
fi
apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
apt-get "${apt_options[@]}" -qq update 2> "$apt_dir/update.log" || { cat "$apt_dir/update.log" >&2; exit 1; }
mkdir -p "$folder"
cd "$folder"
apt-get "${apt_options[@]}" -qq source --download-only "${packages[@]}" > "$apt_dir/source.log" 2>&1 ||
    { cat "$apt_dir/source.log" >&2; exit 1; }
echo "Fetched Debian's sources of ${packages[*]} into $folder"
