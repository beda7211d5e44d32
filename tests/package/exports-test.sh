#!/usr/bin/env bash
# exports-test.sh <source-dir> <shared-library>...: the shared libraries of
# this build export only what the installed headers declare (platform/ and
# components/): no symbol of an anonymous namespace, and no function, variable
# or class whose name no header of those folders has (a source file's own
# helper that was left without `static` or a namespace). Instantiations of the
# standard library's templates are the compiler's and are not looked at.
set -euo pipefail
source=$1
shift
libs=("$@")
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v nm > /dev/null || fail "nm is missing (binutils)"
[ ${#libs[@]} -gt 0 ] || fail "no libraries given"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every identifier of the headers' code (comments and strings left out).
find "$source/platform" "$source/components" -name '*.h' -print0 |
  xargs -0 cat | sed -e 's://.*$::' -e 's/"[^"]*"//g' | grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort -u > "$work/declared"

status=0
for lib in "${libs[@]}"; do
  nm -D --defined-only -C "$lib" | cut -d' ' -f3- > "$work/symbols"
  [ -s "$work/symbols" ] || fail "$lib exports nothing"
  while IFS= read -r symbol; do
    case $symbol in
      *"(anonymous namespace)"*)
        echo "$(basename "$lib"): $symbol (anonymous namespace)" >&2; status=1; continue ;;
    esac
    name=$symbol
    # What the compiler makes for a class or a function: its class or function counts.
    name=$(sed -E -e 's/^(vtable|typeinfo|typeinfo name|VTT|guard variable|TLS init function|TLS wrapper function) for //' \
                  -e 's/^construction vtable for .*-in-//' \
                  -e 's/^((non-virtual|virtual|covariant return) thunk to )+//' <<< "$name")
    # Type information the compiler makes for a function or pointer type
    # (what std::function holds) names no declaration of ours.
    if [[ $symbol == typeinfo* && $name =~ ^[^:\(]*\( ]]; then
      continue
    fi
    name=${name//\[abi:cxx11\]/}
    # The qualified name without template arguments and parameters.
    while [[ $name == *"<"*">"* ]]; do
      stripped=$(sed -E 's/<[^<>]*>//g' <<< "$name")
      [ "$stripped" = "$name" ] && break
      name=$stripped
    done
    name=${name%%(*}
    name=${name##* }   # a return type in front (function templates)
    case $name in
      std::*|__gnu_cxx::*|__cxxabiv1::*|_init|_fini|__bss_start|_edata|_end) continue ;;
    esac
    first=${name%%::*}
    last=${name##*::}
    last=${last#\~}
    for part in "$first" "$last"; do
      [[ $part =~ ^operator ]] && continue
      if ! grep -qxF "$part" "$work/declared"; then
        echo "$(basename "$lib"): $symbol ($part is declared in no header)" >&2
        status=1
        break
      fi
    done
  done < "$work/symbols"
done
[ "$status" -eq 0 ] || fail "the shared libraries export symbols that no installed header declares"
echo "${#libs[@]} libraries export only what the installed headers declare"
