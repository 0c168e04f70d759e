# Shared by check-install and check-deb: what an installed Tarnivel consists of, and how to fail.
# Usage of both scripts: SCRIPT SOURCE_DIR BUILD_DIR VERSION [PROGRAM...]
# PROGRAM is each program the build made (tarnivel, tarnivel-cli, tarnivel-workbench); the files that go with a
# program are expected only when it is listed.

app_id=org.tarnivel.Tarnivel
workbench_id=org.tarnivel.Workbench
icon_sizes=(16 22 24 32 48 64 128 256)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

has_program() {
  local p
  for p in "${programs[@]}"; do [[ $p == "$1" ]] && return 0; done
  return 1
}

# Every file of an installation, relative to its prefix (/usr in the package), sorted.
expected_files() {
  {
    echo lib/tarnivel/libtarnivel-cover-programs.so
    echo share/doc/tarnivel/LICENSE
    echo share/doc/tarnivel/README.md
    if has_program tarnivel; then
      echo bin/tarnivel
      echo share/applications/$app_id.desktop
      echo share/metainfo/$app_id.metainfo.xml
      echo share/icons/hicolor/scalable/apps/tarnivel.svg
      local size
      for size in "${icon_sizes[@]}"; do
        echo "share/icons/hicolor/${size}x${size}/apps/tarnivel.png"
      done
      echo share/man/man1/tarnivel.1.gz
    fi
    if has_program tarnivel-workbench; then
      echo bin/tarnivel-workbench
      echo share/applications/$workbench_id.desktop
      echo share/metainfo/$workbench_id.metainfo.xml
      echo share/man/man1/tarnivel-workbench.1.gz
    fi
    if has_program tarnivel-cli; then
      echo bin/tarnivel-cli
      echo share/man/man1/tarnivel-cli.1.gz
    fi
  } | LC_ALL=C sort
}

# Compares two sorted lists of paths: the one expected and the one found.
compare_lists() { # what expected found
  local missing extra
  missing=$(LC_ALL=C comm -23 "$2" "$3")
  extra=$(LC_ALL=C comm -13 "$2" "$3")
  [[ -z $missing ]] || fail "$1 lacks:"$'\n'"$missing"
  [[ -z $extra ]] || fail "$1 holds files nobody asked for:"$'\n'"$extra"
}

if (($# < 3)); then
  echo "usage: $0 SOURCE_DIR BUILD_DIR VERSION [PROGRAM...]" >&2
  exit 2
fi
source_dir=$1
build_dir=$2
version=$3
shift 3
programs=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
