#!/usr/bin/env bash
# Collects the interface's texts into translations/<part>_en.ts:
#   scripts/update-translations.sh [core|desktop|dubbing|handoff]...   (all four by default)
# Texts are written in Japanese in the code (tr(), QCoreApplication::translate,
# and text::Tr / SORVEL_TR_NOOP in the core); the translator fills in each <translation> and the
# build turns the .ts files into the .qm files the programs load. Line numbers
# are left out so that moving code does not change the files.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
parts=("$@")
if [ ${#parts[@]} -eq 0 ]; then parts=(core desktop dubbing handoff); fi
for part in "${parts[@]}"; do
  case "$part" in
    core|desktop|dubbing|handoff) ;;
    *) echo "unknown part: $part" >&2; exit 2 ;;
  esac
  mapfile -t sources < <(find "$part" \( -name '*.cpp' -o -name '*.h' \) \
    -not -path '*/tests/*' -not -path '*/bench/*' -not -path '*/fuzz/*' -not -path '*/tools/*' | sort)
  # -I .: the includes ("desktop/print/printdialog.h") must resolve, or a tr()
  # in a class of a namespace lands in a context without its namespace, which
  # the running program (asking with the class's full name) never finds.
  "$lupdate" -silent -locations none -no-obsolete -source-language ja -target-language en -I . \
    -tr-function-alias translate+=Tr,QT_TRANSLATE_NOOP+=SORVEL_TR_NOOP "${sources[@]}" -ts "translations/${part}_en.ts"
done
