#!/usr/bin/env bash
# Blank.mp3 decodes as MPEG audio to about 5 s of digital silence.
set -euo pipefail
blank="$1"
head -c 4 "$blank" | od -An -tx1 | grep -Eq '^ (49 44 33|ff f[23b])' || {
  echo "not an MPEG audio file: $blank"; exit 1; }
stat="$(lame --quiet --decode "$blank" - | sox -t wav - -n stat 2>&1)"
length="$(awk '/^Length \(seconds\)/ {print $3}' <<<"$stat")"
peak="$(awk '/^Maximum amplitude/ {print $3}' <<<"$stat")"
echo "length ${length} s, peak ${peak}"
awk -v l="$length" -v p="$peak" 'BEGIN { exit !(l >= 4.9 && l <= 5.2 && p == 0) }'
