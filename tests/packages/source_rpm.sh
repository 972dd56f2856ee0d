#!/usr/bin/env bash
# Builds the RPM from the source release and the spec file as a distribution does, the tests
# included; builds the source RPM again in a fresh top folder; checks the spec and every RPM with
# rpmlint, and installs the rebuilt RPM into a scratch root (rpm.sh), for its program to run the
# transcripts. No RPM database here knows Debian's packages: the build
# requirements go unchecked.
#
#   source_rpm.sh TARBALL SPEC FOLDER RPMLINT_ARGUMENT...
set -euo pipefail
here=$(dirname "$0")
tarball=$1 spec=$2 folder=$3
shift 3

# Fedora's and openSUSE's rpm name each package's documents' folder by the package alone, Debian's
# by its name and version. Debian's rpm has no CMake macros: they are defined as Fedora's
# cmake-rpm-macros define them, the distribution's flags set, no build type, and the tests run
# from the build folder.
build_folder="%{_vendor}-%{_target_os}-build"
as_distributions=(--define "_docdir_fmt %{NAME}"
    --define "__cmake_builddir $build_folder"
    --define "cmake %{set_build_flags}; cmake -S . -B %{__cmake_builddir} \
        -DCMAKE_C_FLAGS_RELEASE:STRING=-DNDEBUG -DCMAKE_CXX_FLAGS_RELEASE:STRING=-DNDEBUG \
        -DCMAKE_VERBOSE_MAKEFILE:BOOL=ON -DCMAKE_INSTALL_DO_STRIP:BOOL=OFF \
        -DCMAKE_INSTALL_PREFIX:PATH=%{_prefix} -DINCLUDE_INSTALL_DIR:PATH=%{_includedir} \
        -DLIB_INSTALL_DIR:PATH=%{_libdir} -DSYSCONF_INSTALL_DIR:PATH=%{_sysconfdir} \
        -DSHARE_INSTALL_PREFIX:PATH=%{_datadir} -DBUILD_SHARED_LIBS:BOOL=ON"
    --define "cmake_build cmake --build %{__cmake_builddir} %{?_smp_mflags} --verbose"
    --define "cmake_install DESTDIR=%{buildroot} cmake --install %{__cmake_builddir}"
    --define "ctest cd %{__cmake_builddir} && ctest --output-on-failure --force-new-ctest-process \
        %{?_smp_mflags}")

rm -rf "$folder"
mkdir -p "$folder/top/SOURCES"
cp "$tarball" "$folder/top/SOURCES/"
rpmbuild -ba --nodeps "${as_distributions[@]}" --define "_topdir $folder/top" "$spec" 2>&1 |
    tee "$folder/build.log"
# The distribution's optimisation stands: nothing of the project's raises it.
if grep -q -- ' -O3 ' "$folder/build.log"; then
    echo "a compile command of the spec's build overrides the distribution's optimisation"
    exit 1
fi
source_rpm=$(echo "$folder"/top/SRPMS/*.src.rpm)
rpm_package=$(echo "$folder"/top/RPMS/*/*.rpm)
rpmbuild --rebuild --nodeps --nocheck "${as_distributions[@]}" --define "_topdir $folder/again" \
    "$source_rpm"
rebuilt=$(echo "$folder"/again/RPMS/*/*.rpm)

lints=$(rpmlint "$@" "$spec" "$source_rpm" "$rpm_package" "$rebuilt")
echo "$lints"
grep -q ' 0 errors, 0 warnings' <<<"$lints" || { echo "rpmlint finds fault"; exit 1; }
(cd "$(dirname "$rebuilt")" && sha256sum "$(basename "$rebuilt")" >"$(basename "$rebuilt").sha256")
"$here/rpm.sh" install "$rebuilt" "$folder/root" system
