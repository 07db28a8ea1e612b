#!/usr/bin/env bash
# Follows docs/getting-started.md as a new user would: every ```sh block of
# the page (scripts/guide-commands.py), exactly as printed, in order, in one
# shell that stops at the first failing command. They run in a fresh copy
# of the repository (so the page's build/ lands there) with a scratch $HOME
# (so ~/veltoui and ~/hello are new), and without a display:
# VELTOUI_PLATFORM=headless makes each run of hello draw its frames, save a
# screenshot and click Quit. The two programs the page builds (with CMake's
# find_package and with pkg-config) are then run once more and their
# screenshots checked (scripts/check-hello.py). Last, the installed Python
# module is imported from the prefix through the page's PYTHONPATH line and
# opens a window headless.
#   bash scripts/test-install.sh [scratch folder]   (default build-guide)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scratch=${1:-$root/build-guide}
case "$scratch" in /*) ;; *) scratch=$root/$scratch ;; esac

rm -rf "$scratch"
mkdir -p "$scratch/repo" "$scratch/home"
# The files a clone has (tracked, and new ones not ignored), as they are now.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$scratch/repo"
else
  tar --exclude='./build*' -cf - . | tar -xf - -C "$scratch/repo"
fi

python3 scripts/guide-commands.py docs/getting-started.md > "$scratch/guide.sh"
echo "== docs/getting-started.md, its commands as printed (HOME=$scratch/home)"
(cd "$scratch/repo" && HOME="$scratch/home" VELTOUI_PLATFORM=headless bash -euxo pipefail "$scratch/guide.sh")

echo "== hello built with find_package(VeltoUI)"
python3 scripts/check-hello.py "$scratch/home/hello/build/hello"
echo "== hello built with pkg-config"
python3 scripts/check-hello.py "$scratch/home/hello/out/hello"

echo "== hello's data/ edited and added to, then built again"
# A user edits the collections and rebuilds: the next build must copy a
# changed file and a new one next to the program, even though no source
# changed and the program is not linked again; and a build after that has
# nothing left to do.
hello=$scratch/home/hello
printf '<!-- edited after the first build -->\n' >> "$hello/data/ResourceUIElements.xml"
cp "$hello/data/graphics/buttonFrame.png" "$hello/data/graphics/addedFrame.png"
(cd "$hello" && cmake --build build)
for file in ResourceUIElements.xml graphics/addedFrame.png; do
  cmp -s "$hello/data/$file" "$hello/build/$file" ||
    { echo "test-install: after data/$file was edited or added, cmake --build build left build/$file without it" >&2; exit 1; }
done
again=$(cd "$hello" && cmake --build build)
case "$again" in *"no work to do"*) ;; *)
  echo "$again" >&2
  echo "test-install: a build right after the last one still did work (above)" >&2; exit 1 ;;
esac

# The page's build and install (build/ of the copy, ~/veltoui).
build=$scratch/repo/build
prefix=$scratch/home/veltoui

echo "== hello against the installed headers, with warnings on"
# An application's own build may warn (as errors when
# VELTO_WARNINGS_AS_ERRORS is on): the installed headers must not warn.
warning_flags="-Wall -Wextra"
case "${VELTO_WARNINGS_AS_ERRORS:-OFF}" in ON|on|1|TRUE|true) warning_flags="$warning_flags -Werror";; esac
# shellcheck disable=SC2046,SC2086 # pkg-config's output and the flags are lists of words
g++ -fsyntax-only $warning_flags $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags veltoui) \
  "$scratch/home/hello/hello.cpp" "$scratch/home/hello/HelloHeadless.cpp"
if grep -q '^VELTO_BUILD_PYTHON:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "== the Python module, installed"
  python=$(sed -n 's/^Python3_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")
  module=$(find "$prefix/lib" -name 'pyveltoui.cpython-*.so' | head -n 1)
  [ -n "$module" ] || { echo "test-install: cmake --install put no pyveltoui module under $prefix/lib" >&2; exit 1; }
  # The page's own PYTHONPATH line (which the page's commands above ran
  # already) must name the folder the module was installed in.
  pythonpath_line=$(grep -m 1 '^export PYTHONPATH=' "$scratch/guide.sh") ||
    { echo "test-install: docs/getting-started.md has no 'export PYTHONPATH=' line for the installed module" >&2; exit 1; }
  guide_pythonpath=$(HOME="$scratch/home" bash -c "$pythonpath_line"' && printf %s "$PYTHONPATH"')
  [ "$guide_pythonpath" = "$(dirname "$module")" ] ||
    { echo "test-install: the page's PYTHONPATH is $guide_pythonpath; the module is in $(dirname "$module")" >&2; exit 1; }
  # Started without a data folder, it looks for no collections in the
  # interpreter's folder: nothing is reported missing.
  PYTHONPATH=$guide_pythonpath VELTOUI_PLATFORM=headless VELTOUI_HEADLESS_FRAMES=3 \
    VELTOUI_USER_DIR="$scratch/install-test-user" "$python" -c "
import pyveltoui, sys
assert pyveltoui.__file__.startswith('$prefix/'), pyveltoui.__file__
pyveltoui.initialize(None)
pyveltoui.create_window(None)
print('pyveltoui imported from', pyveltoui.__file__)" 2> "$scratch/python-log.txt" || { cat "$scratch/python-log.txt" >&2; exit 1; }
  cat "$scratch/python-log.txt" >&2
  if grep -q 'no file for collection' "$scratch/python-log.txt"; then
    echo "test-install: initialize(None) looked for collections (see above)" >&2
    exit 1
  fi
fi
