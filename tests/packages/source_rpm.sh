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
# by its name and version.
as_distributions=(--define "_docdir_fmt %{NAME}")

rm -rf "$folder"
mkdir -p "$folder/top/SOURCES"
cp "$tarball" "$folder/top/SOURCES/"
rpmbuild -ba --nodeps "${as_distributions[@]}" --define "_topdir $folder/top" "$spec"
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
