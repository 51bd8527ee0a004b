#!/usr/bin/env bash
# Paired runs of two frame benchmarks (two builds of bench_frontend_frames): A B A B ..., each run
# on its own X server, so a change of the machine's load hits both sides alike. With CPUS (for
# example 0,1) the benchmark and its X server are both pinned to those cores. Prints, for every
# figure, each side's median with its minimum and maximum.
#
#   bench/frontend_frames_ab.sh A_BINARY B_BINARY [ROUNDS=4] [CPUS=all]
set -euo pipefail

a=${1:?binary A}
b=${2:?binary B}
rounds=${3:-4}
cpus=${4:-all}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

pin=()
if [[ $cpus != all ]]; then pin=(taskset -c "$cpus"); fi

run() {  # binary, output file
  local fd="$out/display" pid
  : >"$fd"
  "${pin[@]}" Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$fd" 2>/dev/null &
  pid=$!
  for _ in $(seq 100); do [[ -s $fd ]] && break; sleep 0.05; done
  DISPLAY=":$(head -n1 "$fd")" "${pin[@]}" "$1" --benchmark_filter=NONE >"$2" 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

for r in $(seq "$rounds"); do
  run "$a" "$out/a.$r"
  run "$b" "$out/b.$r"
done

# Figures are the lines "name: number unit".
stats() {  # side
  cat "$out/$1".* | sed -n 's/^\([^:]*\): \([0-9.]*\) \(ms\|MiB\)$/\1\t\2\t\3/p' |
    sort -t $'\t' -k1,1 -k2,2n |
    awk -F '\t' '{ v[$1] = v[$1] " " $2; u[$1] = $3 }
      END { for (k in v) { n = split(substr(v[k], 2), x, " ");
        printf "%s\t%s\t%s\t%s\t%s\n", k, x[int((n + 1) / 2)], x[1], x[n], u[k] } }' | sort
}
echo "$rounds paired rounds (A B A B ...), cores: $cpus; median (min-max)"
join -t $'\t' <(stats a) <(stats b) |
  awk -F '\t' '{ printf "%-52s A %8s (%s-%s)  B %8s (%s-%s) %s\n", $1, $2, $3, $4, $6, $7, $8, $5 }'
