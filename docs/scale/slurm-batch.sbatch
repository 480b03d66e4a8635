#!/bin/bash
# A Slurm array job that makes a brokerage's sites on many nodes: each array task writes its own
# shard of the listings with domicra-site batch --shard I/N.
#   LIST=listings.txt OUT=/shared/sites sbatch --array=1-8 slurm-batch.sbatch
# LIST holds one project path a line (relative paths count from the submission folder); OUT is a
# folder every node sees. Extra batch options (e.g. --style modern) go into DOMICRA_BATCH_OPTIONS.
#SBATCH --job-name=domicra-batch
#SBATCH --cpus-per-task=2
#SBATCH --output=domicra-batch-%A-%a.log
set -euo pipefail
: "${LIST:?set LIST to the file of project paths}"
: "${OUT:?set OUT to the output folder}"
# The array may be numbered from any first index; shards are 1..N.
count=${SLURM_ARRAY_TASK_COUNT:?run this as an array job (sbatch --array=1-N)}
shard=$((SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN + 1))
# shellcheck disable=SC2086  # the options are words
exec domicra-site batch --jobs "${SLURM_CPUS_PER_TASK:-2}" --from "$LIST" --shard "$shard/$count" \
  --out-dir "$OUT" ${DOMICRA_BATCH_OPTIONS:-}
