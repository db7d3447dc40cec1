# A minimal Debian made with debootstrap, new for each run, for the checks that
# try the project on a system as a new user has it (sourced by
# tools/fresh-machine-check and tools/package-check).
#
#   chroot_setup NAME          checks root and the tools, finds the suite and the
#                              archive; NAME names the cache's lock and the work folder
#   chroot_can_run             exits 0 when the archive can be reached (for --can-run)
#   chroot_base INCLUDES       the cached base system (debootstrap --variant=minbase,
#                              with the packages INCLUDES, comma-separated, added)
#   chroot_run BASE SCRIPT FILE...
#                              runs SCRIPT as root in a fresh chroot of BASE, with
#                              each FILE copied to /root; /root/*.log come back to $work
#
# Cached between runs, in $FRESH_CACHE (default /var/cache/partyedit-fresh, or
# $XDG_CACHE_HOME/partyedit-fresh when that is set): the base systems as
# tarballs, and the downloaded .deb files (so a run installs every package
# afresh but downloads only what changed). The chroot is on a tmpfs of its own
# that goes with the run, in its own mount and PID namespaces, so nothing it
# mounts or starts outlives it.
#   FRESH_SUITE    Debian suite (default: this system's codename, else bookworm)
#   FRESH_MIRROR   archive (default http://deb.debian.org/debian)
#   FRESH_TMPFS=0  make the chroot on disk, in the work directory, instead
#   FRESH_KEEP=1   keep the work directory (the logs; with FRESH_TMPFS=0 the tree too)

chroot_say() { echo "$chroot_name: $*" >&2; }
chroot_die() {
    chroot_say "$*"
    exit 1
}

chroot_setup() {
    chroot_name=$1
    [ "$(id -u)" -eq 0 ] || chroot_die "needs root (debootstrap, chroot and mounts)"
    local tool
    for tool in debootstrap wget unshare chroot tar; do
        command -v "$tool" >/dev/null 2>&1 || chroot_die "$tool is needed (tools/install-deps fresh)"
    done
    # shellcheck disable=SC1091
    suite=${FRESH_SUITE:-$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")}
    suite=${suite:-bookworm}
    mirror=${FRESH_MIRROR:-http://deb.debian.org/debian}
}

chroot_can_run() {
    timeout 20 wget -q --spider "$mirror/dists/$suite/Release" ||
        chroot_die "the Debian archive cannot be reached ($mirror/dists/$suite/Release)"
}

# Takes the cache's lock, makes $work and arranges for it to go on every way out.
chroot_begin() {
    if [ -n "${FRESH_CACHE:-}" ]; then
        cache=$FRESH_CACHE
    elif [ -n "${XDG_CACHE_HOME:-}" ]; then
        cache=$XDG_CACHE_HOME/partyedit-fresh
    else
        cache=/var/cache/partyedit-fresh
    fi
    debs=$cache/$suite-debs
    mkdir -p "$cache" "$debs/partial"
    # One check at a time on a machine: they share the cache.
    exec 8>"$cache/lock"
    flock -n 8 || { chroot_say "waiting for another check that uses $cache"; flock 8; }
    # Times are counted from here, after any wait for the lock.
    started=$SECONDS
    work=$(mktemp -d "${TMPDIR:-/var/tmp}/partyedit-$chroot_name.XXXXXX")
    root=$work/root
    child=
    trap chroot_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
}

chroot_elapsed() { echo "$((SECONDS - started)) s"; }

# Every mount lives in a private mount namespace that ends with the run, so no
# exit path can leave one behind; this removes the work directory, never
# crossing into a mount should one be visible after all.
chroot_cleanup() {
    local rc=$?
    # unshare ignores SIGTERM while it waits; killed, its --kill-child takes every
    # process of the chroot with it.
    if [ -n "$child" ]; then
        kill -KILL "$child" 2>/dev/null || true
        wait "$child" 2>/dev/null || true
    fi
    if findmnt -rn -o TARGET | grep -q "^$root"; then
        findmnt -rn -o TARGET | grep "^$root" | sort -r | xargs -r -n1 umount -l || true
    fi
    if [ "${FRESH_KEEP:-}" = 1 ]; then
        chroot_say "kept $work"
    else
        rm -rf --one-file-system "$work"
    fi
    exit $rc
}

chroot_base() {
    local includes=$1 base
    base=$cache/$suite-minbase${includes:+-${includes//,/-}}.tar
    if [ ! -f "$base" ]; then
        chroot_say "debootstrap --variant=minbase${includes:+ --include=$includes} $suite (cached afterwards in $base)"
        debootstrap --variant=minbase ${includes:+--include="$includes"} "$suite" "$work/base" "$mirror" \
            >"$work/debootstrap.log" 2>&1 ||
            { tail -n 30 "$work/debootstrap.log" >&2; chroot_die "debootstrap failed"; }
        rm -f "$work"/base/var/cache/apt/archives/*.deb
        tar -C "$work/base" -cf "$base.tmp" . && mv "$base.tmp" "$base"
        rm -rf --one-file-system "$work/base"
        chroot_say "base system made ($(chroot_elapsed))"
    fi
    echo "$base"
}

chroot_run() {
    local base=$1 script=$2 rc=0
    shift 2
    mkdir -p "$work/files"
    cp "$@" "$work/files/"
    install -m 755 "$script" "$work/run-in-chroot"
    # Inside new mount and PID namespaces (every process started in the chroot,
    # a tmux server too, ends with them): the chroot's tmpfs, the base system,
    # /proc, /sys, a private /dev/pts, the .deb cache; the logs are copied out.
    cat >"$work/inside" <<'INSIDE'
set -eu
work=$1 base=$2 debs=$3 tmpfs=$4
root=$work/root
mkdir "$root"
[ "$tmpfs" = 0 ] || mount -t tmpfs -o size=6g,mode=755 fresh-machine "$root"
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The chroot is thrown away: dpkg need not sync each file it unpacks (on a busy
# disk that is most of the install's time). What gets installed is the same.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/fresh-machine-unsafe-io"
cp "$work"/files/* "$root/root/"
install -m 755 "$work/run-in-chroot" "$root/root/run-in-chroot"
mount -t proc proc "$root/proc"
mount -t sysfs -o ro sysfs "$root/sys"
mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts"
rm -f "$root/dev/ptmx" && ln -s pts/ptmx "$root/dev/ptmx"
mount -t tmpfs tmpfs "$root/dev/shm"
# Loop devices, as a machine's /dev has them (a test mounts a file system
# image): nodes of the chroot's own /dev for the kernel's devices.
if [ -c /dev/loop-control ]; then
    [ -e "$root/dev/loop-control" ] || mknod -m 660 "$root/dev/loop-control" c 10 237
    for n in $(seq 0 63); do
        [ -e "$root/dev/loop$n" ] || mknod -m 660 "$root/dev/loop$n" b 7 "$n"
    done
fi
mount --bind "$debs" "$root/var/cache/apt/archives"
rc=0
chroot "$root" /usr/bin/env -i /root/run-in-chroot || rc=$?
cp "$root"/root/*.log "$work/" 2>/dev/null || true
exit $rc
INSIDE
    unshare --mount --pid --fork --kill-child --propagation private -- \
        /bin/bash "$work/inside" "$work" "$base" "$debs" "${FRESH_TMPFS:-1}" </dev/null &
    # In the background, so that a signal to the script is acted on at once (the trap stops it).
    child=$!
    wait "$child" || rc=$?
    child=
    return $rc
}
