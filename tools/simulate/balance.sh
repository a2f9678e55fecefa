#!/usr/bin/env bash
# Prints the campaign's balance table: for each level and mode, the automatic player's win rate, mean
# stars and mean lives left over SEEDS seeds; then each level won by one tower kind alone, and survival
# played to the end against a player who builds nothing after the first minute.
#
# Usage: tools/simulate/balance.sh [SEEDS] [LEVELS]   (defaults: 200 seeds, levels 1 2 3)
set -euo pipefail

seeds="${1:-200}"
levels="${2:-1 2 3}"
simulate="${TD_SIMULATE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/tools/simulate/td_simulate}"

# The summary object of a batch (the last line of --json).
summary() { "$simulate" --seeds "$seeds" --json "$@" | tail -n 1; }
field() { sed -E "s/.*\"$1\":(\{\"mean\":)?([-0-9.]+).*/\2/" <<<"$2"; }

echo "| level | mode | win rate | mean stars | mean lives left |"
echo "|---|---|---|---|---|"
for level in $levels; do
  for mode in normal hard; do
    s=$(summary --level "$level" --mode "$mode")
    printf "| %s | %s | %.1f %% | %.2f | %.1f |\n" "$level" "$mode" "$(awk "BEGIN{print $(field win_rate "$s")*100}")" \
      "$(field mean_stars "$s")" "$(field lives "$s")"
  done
done

echo
echo "| level | only this tower | win rate | mean stars |"
echo "|---|---|---|---|"
for level in $levels; do
  for tower in machinegun cannon tesla; do
    s=$(summary --level "$level" --only "$tower")
    printf "| %s | %s | %.1f %% | %.2f |\n" "$level" "$tower" "$(awk "BEGIN{print $(field win_rate "$s")*100}")" \
      "$(field mean_stars "$s")"
  done
done

echo
echo "| level | survival player | mean waves finished |"
echo "|---|---|---|"
for level in $levels; do
  for until in -1 60; do
    s=$(summary --level "$level" --mode survival --max-seconds 3600 --build-until "$until")
    printf "| %s | %s | %.1f |\n" "$level" "$([ "$until" = -1 ] && echo "the policy" || echo "stops at 60 s")" \
      "$(field waves "$s")"
  done
done
