#!/usr/bin/env node
// The browser build's figures from one run in Debian's Chromium (headless, real time):
//   1. download size, gzip-compressed as the server sends it (goal: at most 8 MB)
//   2. first frame after the page starts loading and after main, median of FIRST_RUNS (3) cold
//      loads (goal: within 2x the desktop's first frame), beside the browser's floor: the floor
//      program (bench/floor) built for the page, with --floor DIR (the folder holding velk_floor.js)
//   3. frames a second in play (goal: 60)
//   4. CPU of Chromium's processes, all of them, idle on the main dialog (goal: at most 5 % of a core)
// With --shots DIR it also saves the main dialog and play in landscape and portrait.
// Usage: node bench/web-figures.js [build/web] [--shots docs/web] [--floor DIR]   (make bench-web)
'use strict';
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require(path.join(__dirname, '..', 'web', 'test', 'node_modules', 'playwright-core'));

const argv = process.argv.slice(2);
const shotsAt = argv.indexOf('--shots');
const shots = shotsAt >= 0 ? path.resolve(argv.splice(shotsAt, 2)[1]) : null;
const floorAt = argv.indexOf('--floor');
const floorDir = floorAt >= 0 ? path.resolve(argv.splice(floorAt, 2)[1]) : null;
const site = path.resolve(argv[0] || 'build/web');
const IDLE_SECONDS = Number(process.env.IDLE_SECONDS || 10);
const FIRST_RUNS = Math.max(1, Number(process.env.FIRST_RUNS || 3));
const TICK = Number(execFileSync('getconf', ['CLK_TCK']).toString());

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
}

// Every process below pid (Chromium's browser, renderers, GPU and utility processes).
function tree(pid) {
  const all = [pid];
  for (let i = 0; i < all.length; ++i) {
    try {
      const kids = fs.readFileSync(`/proc/${all[i]}/task/${all[i]}/children`, 'utf8').trim().split(/\s+/).filter(Boolean);
      all.push(...kids.map(Number));
    } catch (e) { /* gone */ }
  }
  return all;
}
function ticks(pids) {
  let sum = 0;
  for (const p of pids) {
    try {
      const f = fs.readFileSync(`/proc/${p}/stat`, 'utf8').replace(/.*\) /, '').split(' ');
      sum += Number(f[11]) + Number(f[12]);
    } catch (e) { /* gone */ }
  }
  return sum;
}

async function main() {
  // 1. Size.
  let raw = 0, gz = 0;
  for (const f of ['index.html', 'velk.js', 'velk.wasm', 'velk.data']) {
    const b = fs.readFileSync(path.join(site, f));
    raw += b.length;
    const z = zlib.gzipSync(b, { level: 9 }).length;
    gz += z;
    console.log(`  ${f}: ${(b.length / 1e6).toFixed(2)} MB, ${(z / 1e6).toFixed(2)} MB compressed`);
  }
  console.log(`download: ${(gz / 1e6).toFixed(2)} MB compressed (${(raw / 1e6).toFixed(2)} MB as files); goal <= 8 MB`);

  const serve = async (folder) => {
    const child = spawn(process.execPath, [path.join(__dirname, '..', 'web', 'serve.js'), folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    process.on('exit', () => child.kill());
    return { child, url: await new Promise((resolve) => child.stdout.once('data', (d) => resolve(d.toString().trim()))) };
  };
  const { child: server, url } = await serve(site);
  // The floor's page: the game's own page, loading the floor program instead (no data package).
  let floorUrl = null;
  if (floorDir) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velk-floor-'));
    for (const f of ['velk_floor.js', 'velk_floor.wasm']) fs.copyFileSync(path.join(floorDir, f), path.join(dir, f));
    const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8').replace(/src="velk\.js"/, 'src="velk_floor.js"')
      .replace(/href="velk\.wasm"/, 'href="velk_floor.wasm"').replace(/<link rel="preload" href="velk\.data"[^>]*>\n?/, '');
    fs.writeFileSync(path.join(dir, 'index.html'), html);
    floorUrl = (await serve(dir)).url;
    process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velk-bench-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, { executablePath: chromiumPath(), headless: true, args,
    viewport: { width: 1280, height: 720 } });
  try {
    const page = context.pages()[0] || await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    const waitLine = async (re, ms) => {
      const end = Date.now() + ms;
      while (Date.now() < end) {
        const hit = lines.find((l) => re.test(l));
        if (hit) return hit;
        await page.waitForTimeout(50);
      }
      return null;
    };
    // 2. First frame, each on a profile that has never seen the page (nothing cached, empty
    // store). Counted when the task that drew it ends, which is when the browser can show it:
    // from the page's start (the figure to hold against the desktop's, which counts from the
    // process's start) and from main (after the download, the compilation and the store's read).
    const firstFrame = async (p, at_ = url) => {
      const seen = [];
      p.on('console', (m) => seen.push(m.text()));
      await p.goto(at_);
      const end = Date.now() + 60000;
      const at = (re) => { const l = seen.find((x) => re.test(x)); return l ? Number(l.match(/(\d+) ms/)[1]) : null; };
      while (at(/velk: first frame after/) === null && Date.now() < end) await p.waitForTimeout(20);
      return { page: at(/velk: first frame after/), main: at(/velk: main after/), ready: at(/velk: runtime ready after/) };
    };
    const coldLoad = async (at_) => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velk-first-'));
      const ctx = await chromium.launchPersistentContext(dir, { executablePath: chromiumPath(), headless: true, args,
        viewport: { width: 1280, height: 720 } });
      const r = await firstFrame(ctx.pages()[0] || await ctx.newPage(), at_);
      await ctx.close();
      fs.rmSync(dir, { recursive: true, force: true });
      return r;
    };
    const runs = [];
    for (let i = 1; i < FIRST_RUNS; ++i) runs.push(await coldLoad(url));
    runs.push(await firstFrame(page));
    const done = runs.filter((r) => r.page !== null && r.main !== null);
    const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    if (done.length === 0) {
      console.log('first frame: none');
    } else {
      console.log(`first frame: ${median(done.map((r) => r.page))} ms after the page began to load, ` +
        `${median(done.map((r) => r.page - r.main))} ms after main (median of ${done.length} cold loads; ` +
        `main at ${median(done.map((r) => r.main))} ms, the code compiled and the data package in at ` +
        `${median(done.map((r) => r.ready))} ms); goal within 2x the desktop's first frame`);
      console.log(`  each load, from the page's start / from main: ${done.map((r) => `${r.page}/${r.page - r.main}`).join(', ')} ms`);
    }
    if (floorUrl) {
      const floor = [];
      for (let i = 0; i < FIRST_RUNS; ++i) floor.push((await coldLoad(floorUrl)).page);
      const shown = floor.filter((x) => x !== null);
      console.log(`  the browser's floor (the floor program's one frame, same page, cold): ` +
        `${shown.length ? median(shown) : 'none'} ms after the page began to load (each: ${floor.join(', ')})`);
    }
    // A returning player opens the game in a new tab on the same profile, the last one closed:
    // everything comes from the browser's cache. (Chromium keeps compiled code on disk only for
    // functions it has optimised, so the start's functions are compiled again.)
    for (let i = 0; i < 2; ++i) {
      await page.waitForTimeout(3000);
      // The first tab lets the store go (its Web Lock), as a closed tab would.
      await page.goto('about:blank');
      const tab = await context.newPage();
      const back = await firstFrame(tab);
      await tab.close();
      if (i === 1 && back.page !== null && back.main !== null)
        console.log(`  a returning player, in a new tab: ${back.page} ms after the page began to load, ${back.page - back.main} ms after main`);
    }
    // The page reloaded in its own tab, twice: the renderer still holds the compiled module, so
    // this is the least a start can cost here, not what a returning player sees.
    let again = null;
    for (let i = 0; i < 2; ++i) {
      await page.waitForTimeout(3000);
      again = await firstFrame(page);
    }
    if (again && again.page !== null && again.main !== null)
      console.log(`  reloaded in its own tab (the renderer keeps the compiled module): ${again.page} ms after the page began to load, ${again.page - again.main} ms after main`);

    // 4. Idle CPU on the main dialog: all of Chromium's processes.
    await page.waitForTimeout(5000);
    const root = Number(execFileSync('sh', ['-c', `pgrep -f -o -- '--user-data-dir=${profile}'`]).toString().trim());
    const pids = tree(root);
    const t0 = ticks(pids), w0 = Date.now();
    await page.waitForTimeout(IDLE_SECONDS * 1000);
    const cpu = (ticks(pids) - t0) / TICK / ((Date.now() - w0) / 1000) * 100;
    console.log(`idle main dialog: ${cpu.toFixed(1)} % of a core (Chromium, ${pids.length} processes, ${IDLE_SECONDS} s); goal <= 5 %`);
    // What the same browser spends on any canvas that changes at the menu's 30 frames a second
    // (a 100x100 square on a canvas of the same size): the floor under the figure above.
    await page.goto('data:text/html,<body style="margin:0"><canvas id=c width=1280 height=720></canvas><script>' +
      'var x=c.getContext("2d",{alpha:false});var i=0;function f(){if((i++&1)==0){x.fillStyle="rgb("+(i%255)+",0,0)";' +
      'x.fillRect(0,0,100,100)}requestAnimationFrame(f)}f()</script>');
    await page.waitForTimeout(2000);
    const bare = tree(root); // the page may have moved to another renderer process
    const f0 = ticks(bare), fw0 = Date.now();
    await page.waitForTimeout(IDLE_SECONDS * 1000);
    const floor = (ticks(bare) - f0) / TICK / ((Date.now() - fw0) / 1000) * 100;
    console.log(`  the same browser animating a bare canvas at 30 frames a second: ${floor.toFixed(1)} % of a core`);

    // 3. Frames in play: the page's animation frames while the game plays itself.
    lines.length = 0;
    await page.goto(url + '?autoplay=1&seed=1');
    await waitLine(/autoplay: level \d+ cleared|Window:/, 5000);
    await page.waitForTimeout(6000);
    const fps = await page.evaluate(() => new Promise((resolve) => {
      let n = 0; const start = performance.now();
      const tick = () => { n += 1; if (performance.now() - start < 5000) requestAnimationFrame(tick); else resolve(n / ((performance.now() - start) / 1000)); };
      requestAnimationFrame(tick);
    }));
    console.log(`in play: ${fps.toFixed(1)} frames a second; goal 60`);
  } finally {
    await context.close();
  }

  if (shots) {
    fs.mkdirSync(shots, { recursive: true });
    for (const [name, w, h] of [['landscape', 1280, 720], ['portrait', 720, 1280]]) {
      const ctx = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(os.tmpdir(), 'velk-shot-')), {
        executablePath: chromiumPath(), headless: true, args, viewport: { width: w, height: h } });
      const page = ctx.pages()[0] || await ctx.newPage();
      const seen = [];
      page.on('console', (m) => seen.push(m.text()));
      await page.goto(url + '?noads=1');
      await page.waitForTimeout(7000);
      await page.screenshot({ path: path.join(shots, `main-${name}.png`) });
      seen.length = 0;
      await page.goto(url + '?autoplay=1&seed=1&noads=1');
      // A few moves into the first board, before the level's end brings its dialogs.
      for (let i = 0; i < 200 && !seen.some((l) => /velk: first frame/.test(l)); ++i) await page.waitForTimeout(50);
      await page.waitForTimeout(Number(process.env.PLAY_SHOT_MS || 4000));
      await page.screenshot({ path: path.join(shots, `play-${name}.png`) });
      await ctx.close();
    }
    console.log(`screenshots in ${shots}`);
  }
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}

main().catch((e) => { console.error(e); process.exit(1); });
