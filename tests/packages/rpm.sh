#!/usr/bin/env bash
# Checks the RPM that CPack made, and installs it into a scratch root, which holds no other
# package: its requirements are the libraries that its program is run with. Or erases it from
# there again and checks that nothing is left.
#
#   rpm.sh install PACKAGE ROOT built-in|system [RPMLINT_ARGUMENT...]
#   rpm.sh remove ROOT
#
# The C++ runtime is built into the program of the RPM that CPack makes, which runs on glibc 2.34
# and later; a distribution's own build links its system's.
set -euo pipefail
. "$(dirname "$0")/package_checks.sh"

# Debian's rpm warns that it is not the system's package manager, which this root knows.
rpm_in_root() {
    rpm --root "$root" --dbpath /var/lib/rpm "$@" 2>&1 |
        { grep -v 'use Alien\|what you are doing' || true; }
}

case $1 in
install)
    package=$2 root=$3 runtime=$4
    shift 4
    check_sum "$package"
    # Without rpmlint's arguments, the caller has checked the package with rpmlint.
    if [ $# -gt 0 ]; then
        lints=$(rpmlint "$@" "$package")
        echo "$lints"
        grep -q ' 0 errors, 0 warnings' <<<"$lints" ||
            { echo "rpmlint finds fault with the RPM"; exit 1; }
    fi
    rm -rf "$root"
    mkdir -p "$root"
    rpm_in_root --initdb
    rpm_in_root -i --nodeps --ignorearch "$package"
    for file in usr/bin/complexcalc usr/share/man/man1/complexcalc.1.gz \
        usr/share/doc/complexcalc/README.md usr/share/licenses/complexcalc/LICENSE; do
        [ -f "$root/$file" ] || { echo "the installed RPM lacks $file"; exit 1; }
    done
    needed=$(readelf -V --dyn-syms "$root/usr/bin/complexcalc")
    if [ "$runtime" = built-in ]; then
        # Whatever has glibc 2.34 or later runs it: no newer glibc version is needed, and no
        # libstdc++.
        newest=$(grep -o 'GLIBC_2\.[0-9]*' <<<"$needed" | sort -t. -k2 -n | tail -n 1)
        [ "$(printf '%s\n' "$newest" GLIBC_2.34 | sort -t. -k2 -n | tail -n 1)" = GLIBC_2.34 ] ||
            { echo "the RPM's program needs $newest"; exit 1; }
        ! grep -q 'GLIBCXX\|CXXABI' <<<"$needed" ||
            { echo "the RPM's program needs libstdc++"; exit 1; }
        # What it requires, every distribution that it is for provides under the same name:
        # glibc's libraries and loader and GCC's unwinder, libedit and what it needs built in.
        requires=$(rpm -qpR "$package" 2>/dev/null | sed 's/ .*//')
        echo "Requires:" $requires
        for requirement in $requires; do
            case ${requirement%%(*} in
            libc.so.6 | libm.so.6 | libgcc_s.so.1 | ld-linux-*.so.[12] | rtld | rpmlib) ;;
            *) echo "the RPM requires $requirement, which not every distribution has"; exit 1 ;;
            esac
        done
    else
        grep -q 'GLIBCXX' <<<"$needed" || { echo "the RPM's program has a C++ runtime of its own"; exit 1; }
    fi
    ;;
remove)
    root=$2
    rpm_in_root -e complexcalc
    left=$(cd "$root" && find . -type f -not -path './var/lib/rpm/*')
    [ -z "$left" ] || { echo "erasing the RPM left $left"; exit 1; }
    ;;
esac
