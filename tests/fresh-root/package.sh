# The Debian package: dpkg-buildpackage makes it from a clone of HEAD, lintian
# finds no error or warning in it, its version is the one the program's
# resources carry, and in a fresh Debian 12 root it installs, runs and purges
# cleanly (package-in-root.sh).
source "$(dirname "$0")/fresh-root.sh"

work=$(mktemp -d /var/tmp/whorlex-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

# A clone, since the build writes into its source tree and beside it.
git clone -q --depth 1 "file://$project" "$work/whorlex"
(cd "$work/whorlex" && dpkg-buildpackage -b -us -uc) >"$work/build.log" 2>&1 ||
	fail "dpkg-buildpackage: $(tail -n 40 "$work/build.log")"
deb=$(echo "$work"/whorlex_*_"$(dpkg --print-architecture)".deb)
[ -f "$deb" ] || fail "no package whorlex_<version>_<arch>.deb: $(ls "$work")"

# Its informational and pedantic findings are printed, and pass.
lintian --fail-on error,warning --pedantic --info "$deb" || fail "lintian finds errors or warnings"

# The resources' {major, middle, minor, variety, ...} as Debian writes it: a
# beta of 1.0.0 is 1.0.0~beta, which sorts before 1.0.0 itself.
version=$(grep -oE '\{[0-9]+, *[0-9]+, *[0-9]+, *B_APPV_[A-Z_]+' "$project/app/main.cpp" |
	sed -E 's/\{([0-9]+), *([0-9]+), *([0-9]+), *B_APPV_([A-Z_]+)/\1.\2.\3~\L\4/; s/~final$//')
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
	fail "package version $(dpkg-deb -f "$deb" Version), the program's resources say $version"
release=$(grep -oE -m1 '<release version="[^"]+"' "$project"/data/*.metainfo.xml | cut -d'"' -f2)
[ "${version%%~*}" = "$release" ] || fail "package version $version, the metainfo's release $release"

"$project/scripts/fresh-root" --copy "$deb" bash tests/fresh-root/package-in-root.sh "$(basename "$deb")"
