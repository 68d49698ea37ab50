// Debian's chromium, headless, through puppeteer-core: never a browser download.
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

function FindChromium() {
  if (process.env.ZEF_CHROMIUM) return process.env.ZEF_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* not on PATH */ }
  }
  return '/usr/bin/chromium';
}

export async function LaunchChromium() {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
                '--autoplay-policy=no-user-gesture-required', '--use-fake-ui-for-media-stream'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: FindChromium(), headless: true, args });
}
