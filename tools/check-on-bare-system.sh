#!/usr/bin/env bash
# Runs the unpacked Linux tarball on a bare system, as a distribution other than Debian 12 would hold
# it: a chroot with nothing but the C library, the maths library, the dynamic loader and Xlib (and
# what those need), copied from this machine, and busybox's shell and tools for install.sh. There
# install.sh installs for a user; the installed renderer shapes a FLAC, an Ogg Vorbis and an MP3
# file; and the host-level test program (linked as the plug-ins are) loads both installed plug-ins,
# processes audio through them and opens their windows on a virtual display, reached over TCP.
# Usage: tools/check-on-bare-system.sh UNPACKED_TARBALL BUILD_DIR
#   BUILD_DIR: the portable Linux Release build whose host-level test program loads the plug-ins
set -euo pipefail
# ldconfig, chroot and mknod live in the system's own folders, which a user's PATH may leave out.
export PATH="$PATH:/usr/sbin:/sbin"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/check-helpers.sh"
[ $# -eq 2 ] || { echo "usage: $0 UNPACKED_TARBALL BUILD_DIR" >&2; exit 2; }
unpacked="$(realpath "$1")"
build="$(realpath "$2")"
product="$(release_input "$build" PULVEX_PRODUCT_NAME)"
root="$(mktemp -d)"
display_pid=""
cleanup() {
    [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null
    rm -rf "$root"
}
trap cleanup EXIT

# The libraries, each under the path the dynamic loader looks in, with every library it needs.
libraries=()
for library in libc.so.6 libm.so.6 libX11.so.6 libdl.so.2 libpthread.so.0 librt.so.1; do
    # (awk reads the whole list: leaving early would stop ldconfig with a broken pipe.)
    path="$(ldconfig -p | awk -v name="$library" '$1 == name && /x86-64/ && ! found { print $NF; found = 1 }')"
    [ -n "$path" ] || { echo "this machine has no $library" >&2; exit 1; }
    libraries+=("$path")
    while read -r needed; do libraries+=("$needed"); done < <(ldd "$path" | awk '/=>/ { print $3 } /^\t\// { print $1 }')
done
for library in $(printf '%s\n' "${libraries[@]}" | sort -u); do
    mkdir -p "$root$(dirname "$library")"
    cp -L "$library" "$root$library"
done
mkdir -p "$root/bin" "$root/sbin" "$root/usr/bin" "$root/usr/sbin" "$root/dev" "$root/home/user" "$root/data" "$root/host"
mkdir -m 1777 "$root/tmp"
mknod -m 666 "$root/dev/null" c 1 3
cp /bin/busybox "$root/bin/busybox"
chroot "$root" /bin/busybox --install -s
echo "the bare system holds: $(cd "$root" && find . -type f ! -path './bin/*' -printf '%P ' | sort)"

cp -r "$unpacked" "$root/package"
cp "$here/../tests/fixtures/tone-stereo-44k.flac" "$root/data/kick.flac"
cp "$here/../tests/fixtures/tone-stereo-44k.ogg" "$root/data/loop.ogg"
cp "$here/../tests/fixtures/tone-stereo-44k.mp3" "$root/data/snare.mp3"
cp "$build/tests/host/pulvex_host_tests" "$root/host/"

# A virtual display that the bare system reaches over TCP, on the first free display number.
display=""
for number in $(seq 70 99); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -listen tcp -nolisten unix -ac -screen 0 1920x1080x24 -noreset > "$root/xvfb.log" 2>&1 &
    display_pid=$!
    for _ in $(seq 50); do
        xdpyinfo -display "127.0.0.1:$number" > /dev/null 2>&1 && { display="127.0.0.1:$number"; break 2; }
        kill -0 "$display_pid" 2>/dev/null || break
        sleep 0.2
    done
    kill "$display_pid" 2>/dev/null || true
    display_pid=""
done
[ -n "$display" ] || { echo "no virtual display could be started" >&2; exit 1; }

# on_bare_system COMMAND: runs a shell command in the bare system, as the user, with nothing of this
# machine's environment.
on_bare_system() {
    chroot "$root" /bin/busybox env -i HOME=/home/user PATH=/bin:/usr/bin:/home/user/.local/bin DISPLAY="$display" \
        /bin/sh -c "$1"
}

check "install.sh installs on the bare system" on_bare_system "sh /package/install.sh"
check "the installed renderer shapes a FLAC, an Ogg Vorbis and an MP3 file there" \
    on_bare_system "pulvex-render /data/kick.flac /data/loop.ogg /data/snare.mp3 -o /data/shaped --attack 50 &&
                    test -s /data/shaped/kick.flac && test -s /data/shaped/loop.wav && test -s /data/shaped/snare.wav"
check "the installed VST3 and LV2 load, process audio and open their windows there" \
    on_bare_system "PULVEX_VST3_BUNDLE='/home/user/.vst3/$product.vst3' PULVEX_LV2_BUNDLE='/home/user/.lv2/$product.lv2' \
                    /host/pulvex_host_tests --gtest_brief=1 \
                    --gtest_filter='Formats/HostedPluginTest.ShapesTrimsAndBypassesThroughTheHost/*:Formats/HostedEditor.*'"
finish_checks "The tarball on a bare system"
