# Sourced by the package checks, the helpers they share.

# check_sum FILE checks the SHA-256 that CPack, or the source release, wrote beside the file.
check_sum() {
    (cd "$(dirname "$1")" && sha256sum --check --strict "$(basename "$1").sha256")
}

# unpack_checked TARBALL FOLDER [TAR_OPTION...] checks the tarball's SHA-256, and unpacks it into
# FOLDER, emptied first, with tar's further options.
unpack_checked() {
    local tarball=$1 folder=$2
    shift 2
    check_sum "$tarball"
    rm -rf "$folder"
    mkdir -p "$folder"
    tar -xzf "$tarball" -C "$folder" "$@"
}
