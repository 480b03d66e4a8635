#!/usr/bin/env bash
# The Slurm recipe (docs/scale/slurm-batch.sbatch) run for real: a one-node Slurm (munged, slurmctld
# and slurmd in the foreground on 127.0.0.1, as root) makes the shards of a batch as an array job, and
# their union is byte for byte the batch made in one run.
# Usage: slurm_shards_test.sh SOURCE_DIR STAGE_DIR WORK_DIR
set -euo pipefail
src=$1
stage=$2
work=$3
for tool in munged slurmctld slurmd sbatch sinfo; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing (scripts/apt-test-packages.txt)"; exit 1; }
done
rm -rf "$work"
mkdir -p "$work/state" "$work/spool"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -f "$work/munged.pid" ] && kill "$(cat "$work/munged.pid")" 2>/dev/null || true
}
trap cleanup EXIT

# Twelve listings with the sample's pictures, named in a list file.
cp -r "$stage/examples/Sample" "$work/pics"
cd "$work"
: >list.txt
for i in $(seq 1 12); do
  "$stage/domicra-site" set "home$i.qvt" RE_AGENT_PHOTO=pics/agent.jpg RE_OBJECT_TITLEIMAGE=pics/title.jpg \
    RE_OBJECT_AREA=pics/area.jpg RE_OBJECT_PLAN=pics/plan.jpg RE_OBJECT_DOP1=pics/kitchen.jpg "RE_OBJECT_NAME=Home $i" \
    "RE_OBJECT_PRICE=$((300000 + i))" >/dev/null
  echo "home$i.qvt" >>list.txt
done
"$stage/domicra-site" batch --from list.txt --out-dir whole >whole.log 2>&1

port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
host=$(hostname -s)
dd if=/dev/urandom of=munge.key bs=1024 count=1 2>/dev/null
chmod 400 munge.key
munged --force --socket="$work/munge.sock" --key-file="$work/munge.key" --pid-file="$work/munged.pid" \
  --log-file="$work/munged.log" --seed-file="$work/munge.seed"
cat >slurm.conf <<CONF
ClusterName=domicra
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$(port)
SlurmdPort=$(port)
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge.sock
MpiDefault=none
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
ReturnToService=2
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmdSpoolDir=$work/spool
StateSaveLocation=$work/state
SlurmUser=root
SlurmdUser=root
SwitchType=switch/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm.conf
slurmctld -D -c -i >slurmctld.out 2>&1 &
pids+=($!)
slurmd -D -c >slurmd.out 2>&1 &
pids+=($!)
for _ in $(seq 1 60); do
  if grep -q idle <<<"$(sinfo -h -o '%t' 2>/dev/null)"; then break; fi
  sleep 0.5
done
grep -q idle <<<"$(sinfo -h -o '%t')" || { echo "FAILED: the Slurm node did not come up"; tail -20 slurmctld.log slurmd.log; exit 1; }

# Three shards as an array job; the recipe finds domicra-site on the PATH.
PATH="$stage:$PATH" LIST=list.txt OUT=sharded DOMICRA_BATCH_OPTIONS="" \
  sbatch --wait --array=1-3 --cpus-per-task=1 --output="$work/task-%a.log" "$src/docs/scale/slurm-batch.sbatch" >sbatch.log
total=0
for a in 1 2 3; do
  n=$(sed -n 's/^\([0-9]*\) listings: .*/\1/p' "task-$a.log")
  [ -n "$n" ] || { echo "FAILED: array task $a printed no summary"; cat "task-$a.log"; exit 1; }
  total=$((total + n))
done
[ "$total" -eq 12 ] || { echo "FAILED: the shards made $total listings, not 12"; exit 1; }
if ! diff -r whole sharded >diff.log; then
  echo "FAILED: the shards' union differs from the whole batch"
  head -20 diff.log
  exit 1
fi
echo "1 passed, 0 failed"
