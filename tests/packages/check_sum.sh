# Sourced by the package checks: check_sum FILE checks the SHA-256 that CPack, or the source
# release, wrote beside the file.
check_sum() {
    (cd "$(dirname "$1")" && sha256sum --check --strict "$(basename "$1").sha256")
}
