#!/usr/bin/env bash
# The race check: a ThreadSanitizer build in build-tsan/, the unit tests once and the
# real-time tests three times, then one line counting the distinct findings (data races, uses
# after free) whose frames lie in our own code (exit 1 when there is one, or when a test
# failed).
# Not part of CI (a second full build): run it after changing a thread, a registry, the
# supervisor or a page's timers. Extra arguments go to every ctest run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh

flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELVO_SANITIZE=OFF \
    -DTELVO_BUILD_BENCHMARKS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread

# ThreadSanitizer refuses some randomised address layouts; the test discovery runs the
# instrumented binaries during the build, so both go without randomisation.
norandom=(setarch "$(uname -m)" -R)
"${norandom[@]}" cmake --build build-tsan -j4

logs=$root/build-tsan/tsan-logs
rm -rf "$logs"
mkdir -p "$logs"
export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 log_path=$logs/report"

failed=0
cd build-tsan
"${norandom[@]}" ctest -j4 -L unit --output-on-failure "$@" || failed=1
for run in 1 2 3; do
    echo "Real-time tests, run $run of 3"
    "${norandom[@]}" ctest -j4 -L slow --output-on-failure "$@" || failed=1
done

python3 - "$root" "$logs" "$failed" <<'EOF'
import os, re, sys

root, logs, failed = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
ours = tuple(os.path.join(root, folder) + os.sep for folder in ("src", "tests", "bench"))
frame = re.compile(r"^\s+#\d+ (.*?) (/\S+?):(\d+)")
races, reports = {}, 0

for name in sorted(os.listdir(logs)):
    with open(os.path.join(logs, name), errors="replace") as log:
        text = log.read()
    for block in text.split("==================\n"):
        kind = re.search(r"WARNING: ThreadSanitizer: ([\w -]+?) \(", block)
        if kind is None:
            continue
        # The first frame in our code of each of the two accesses names the race.
        places, stack = [], None
        for line in block.splitlines():
            if re.match(r"^  (Previous )?(\w+ )?(read|write|Read|Write|Atomic)", line):
                stack = []
                places.append(stack)
            elif not line.startswith("    "):
                stack = None
            elif stack is not None and not stack:
                match = frame.match(line)
                if match and match.group(2).startswith(ours):
                    path = os.path.relpath(match.group(2), root)
                    stack.append(f"{match.group(1)} ({path}:{match.group(3)})")
        found = sorted(place[0] for place in places if place)
        if found:
            reports += 1
            key = kind.group(1) + ": " + " / ".join(found)
            races[key] = races.get(key, 0) + 1

for key, count in sorted(races.items()):
    print(f"{key} ({count} reports)")
print(f"ThreadSanitizer: {len(races)} distinct findings in our code ({reports} reports)"
      + ("; some tests failed" if failed else ""))
sys.exit(1 if races or failed else 0)
EOF
