# The clang version that the sanitizer and fuzzing build uses, set in this one place; the version
# that Debian 12 ships. Read with "source" by the scripts that install or call it.
PULVEX_CLANG_VERSION=14
