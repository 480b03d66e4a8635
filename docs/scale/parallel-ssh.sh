#!/bin/bash
# Makes a brokerage's sites on several machines with GNU parallel over ssh: one shard per machine,
# each writing into the shared folder OUT. Every host needs domicra-site on its PATH and the same
# folder layout (a shared file system).
#   parallel-ssh.sh LIST OUT host1 host2 ...
set -euo pipefail
list=$1
out=$2
shift 2
hosts=("$@")
n=${#hosts[@]}
logins=()
for h in "${hosts[@]}"; do logins+=(--sshlogin "1/$h"); done
# {} is the shard number; --workdir . runs each shard in this folder on its host.
seq 1 "$n" | parallel --jobs 1 "${logins[@]}" --workdir "$PWD" --halt never \
  "domicra-site batch --from $(printf %q "$list") --shard {}/$n --out-dir $(printf %q "$out") ${DOMICRA_BATCH_OPTIONS:-}"
