// The page's files as its build lays them out: those its service worker keeps (the build writes their
// names into sw.js), and the worker itself.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

// The files the service worker `worker` (its text) keeps, as its build wrote them in.
export const WorkerFiles = (worker) => JSON.parse(/const kFiles = (\[[^\]]*\]);/.exec(worker)[1].replaceAll("'", '"'));

// Every file of the page in `pageDir` that a browser fetches: the worker's files and sw.js.
export const PageFiles = (pageDir) => [...WorkerFiles(readFileSync(join(pageDir, 'sw.js'), 'utf8')), 'sw.js'];
