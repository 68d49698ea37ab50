// A recording of a script's run, as a person's run in the page records it (tests/support's
// record_script writes it), and its replay link: a flight to watch at a known length.
import { spawnSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';

function Run(program, args, what) {
  const ran = spawnSync(program, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
  if (ran.status !== 0) throw new Error(`${what}: status ${ran.status}: ${ran.stderr.trim()}`);
  return ran.stdout;
}

// The recording of `script`'s run in `workDir`, by `recordScript`: its file, and the machine seconds
// the run takes, as its end states.
export function RecordingOf(recordScript, script, workDir) {
  mkdirSync(workDir, { recursive: true });
  const recording = Run(recordScript, [script], `the recording of ${script}`);
  const file = join(workDir, basename(script, '.zs') + '-recording.zs');
  writeFileSync(file, recording);
  const end = /^# the program ended at ([0-9.]+) with status/m.exec(recording);
  if (!end) throw new Error(`the recording of ${script} states no end`);
  return { file, seconds: Number(end[1]) };
}

// The replay link of the recording in `file` on the page at `address`, as `zefpilot --share` makes it.
export const LinkOf = (zefpilot, file, address) => Run(zefpilot, ['--share', file, '--page', address], 'the link').trim();
