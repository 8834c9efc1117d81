#!/usr/bin/env node
// The browser build in a real browser: Debian's Chromium (found on PATH, or CHROMIUM) driven by
// playwright-core, in real time. Plays one level by itself, reloads the page and checks that the
// stored game came back from IndexedDB, and saves screenshots that must not be blank.
//   node web/test/browser-test.js [build/web] [output folder]
'use strict';
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const site = path.resolve(process.argv[2] || 'build/web');
const outDir = path.resolve(process.argv[3] || 'build/web-test');
const timeoutMs = Number(process.env.VELK_WEB_TEST_TIMEOUT_MS || 240000);

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (Debian package chromium)');
}

function serve() {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(__dirname, '..', 'serve.js'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.once('data', (d) => resolve({ child, url: d.toString().trim() }));
    child.once('exit', (code) => reject(new Error(`server ended (${code})`)));
  });
}

// A PNG that is one colour all over is blank. Reads the picture from the file itself.
function distinctColours(file) {
  const png = fs.readFileSync(file);
  let pos = 8;
  let width = 0, height = 0, bpp = 4;
  const idat = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos);
    const type = png.toString('ascii', pos + 4, pos + 8);
    const data = png.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      bpp = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const colours = new Set();
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) { const p = a + b - c; const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c); add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; x += 7) colours.add(line.readUIntBE(x * bpp, 3));
    prev = line;
  }
  return colours.size;
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve();
  // The server goes with this process, however it ends.
  process.on('exit', () => server.child.kill());
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velk-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
    // The configuration server of step 5 makes its certificate at each start.
    '--ignore-certificate-errors'];
  // Chromium will not start as root with its sandbox; users are never root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args, viewport: { width: 1280, height: 720 },
  });
  let failed = false;
  const check = (ok, what) => {
    console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
    if (!ok) failed = true;
  };
  try {
    const page = context.pages()[0] || await context.newPage();
    const lines = [];
    page.on('console', (m) => { lines.push(m.text()); if (process.env.VELK_WEB_TEST_VERBOSE) console.log('  page: ' + m.text()); });
    page.on('pageerror', (e) => { lines.push('pageerror: ' + e.message); console.log('  page error: ' + e.message); });
    const waitLine = async (re, ms) => {
      const end = Date.now() + ms;
      while (Date.now() < end) {
        const hit = lines.find((l) => re.test(l));
        if (hit) return hit;
        await page.waitForTimeout(100);
      }
      return null;
    };

    // 1. One level played by the game itself, through the real input path.
    await page.goto(server.url + '?autoplay=1&levels=1&seed=1');
    const first = await waitLine(/velk: first frame/, 60000);
    check(!!first, 'the first frame was drawn' + (first ? ` (${first})` : ''));
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(outDir, 'play.png') });
    const cleared = await waitLine(/autoplay: level \d+ cleared/, timeoutMs);
    check(!!cleared, 'the level was cleared' + (cleared ? ` (${cleared})` : ''));
    const ended = await waitLine(/velk: ended/, 30000);
    check(!!ended, 'the game ended after its levels');
    // The last copy of the store reaches IndexedDB.
    await page.waitForFunction(() => Module.velkSaves > 0 && !Module.velkSyncing(), null, { timeout: 30000 });
    const best = Number((cleared || '').match(/score (\d+)/)?.[1] || 0);

    // 2. Reloaded without playing: the store comes back from IndexedDB with the game's score.
    lines.length = 0;
    await page.goto(server.url);
    await waitLine(/velk: first frame/, 60000);
    await page.waitForTimeout(2000);
    await page.screenshot({ path: path.join(outDir, 'main.png') });
    const stored = await page.evaluate(() => Module.ccall('velk_web_store_int', 'number', ['string'], ['__bestScoreSavedData']));
    check(best > 0 && stored === best, `after a reload the stored game came back (best score ${stored}, played ${best})`);
    const files = await page.evaluate(() => FS.readdir('/data').filter((n) => n !== '.' && n !== '..'));
    check(files.includes('store.db'), 'the data folder came back from IndexedDB: ' + files.join(' '));
    // The server's ETag: the browser asked again and was told its copy stands (304).
    const wasmBytes = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => e.name.endsWith('/velk.wasm')).map((e) => e.transferSize)[0]);
    check(wasmBytes !== undefined && wasmBytes < 10000, `after a reload velk.wasm came from the browser's cache (${wasmBytes} bytes over the wire)`);

    // 3. Not blank.
    for (const name of ['play.png', 'main.png']) {
      const shot = path.join(outDir, name);
      const colours = distinctColours(shot);
      check(colours > 20, `the screenshot is not blank (${colours} colours sampled): ${shot}`);
    }

    // 4. A second tab on the same store is told the game is open elsewhere.
    const second = await context.newPage();
    const secondLines = [];
    second.on('console', (m) => secondLines.push(m.text()));
    await second.goto(server.url);
    await second.waitForTimeout(3000);
    const title = await second.title();
    check(title === 'velk: open elsewhere', `a second tab says the game is open elsewhere (title "${title}")`);
    await second.close();

    // 5. The remote configuration through the browser's fetch, from velk-config serve on another
    //    origin that allows the page's: the fetched one picks the other ad network.
    const velkConfig = process.env.VELK_CONFIG;
    if (!velkConfig) {
      check(false, 'VELK_CONFIG names the velk-config program');
    } else {
      const envelope = path.join(profile, 'config.json');
      fs.writeFileSync(envelope, '{}');
      const origin = new URL(server.url).origin;
      const vc = spawn(velkConfig, ['serve', '--envelope', envelope, '--port', '0', '--allow-origin', origin], { stdio: ['ignore', 'pipe', 'inherit'] });
      try {
        const address = await new Promise((resolve, reject) => {
          let out = '';
          vc.stdout.on('data', (d) => { out += d; const m = out.match(/address: (\S+)/); if (m) resolve(m[1]); });
          vc.once('exit', (code) => reject(new Error(`velk-config serve ended (${code})`)));
          vc.once('error', reject);
        });
        fs.writeFileSync(envelope, JSON.stringify({ AdNetWorkConfigs: { ActivedNetwork: 'Zelvo' }, RemotedConfigsUri: [address],
          DelayFetchConfig: 3600, NewUpdateAppUri: '', AppVersion: 1 }));
        const remote = { initialConfiguration: { AdNetWorkConfigs: { ActivedNetwork: 'Admob' }, RemotedConfigsUri: [address],
          DelayFetchConfig: 3600, NewUpdateAppUri: '', AppVersion: 1 }, pinnedCertificate: '', cipherKeyFile: '',
          requestTimeoutSeconds: 10, fetchDeadlineSeconds: 20 };
        await page.evaluate((text) => { FS.writeFile('/data/remote.json', text); Module.velkSync(); }, JSON.stringify(remote));
        await page.waitForFunction(() => !Module.velkSyncing(), null, { timeout: 30000 });
        lines.length = 0;
        await page.reload();
        const network = await waitLine(/Start to Initialize \w+ Service/, 60000);
        const failure = lines.find((l) => /Remote configuration: .* failed/.test(l));
        check(!!network && /Zelvo/.test(network) && !failure,
          `the configuration came through the browser's fetch (${failure || network || 'no ad network started'})`);
        // Without the page's origin allowed, the browser keeps the answer from the page.
        const closed = spawn(velkConfig, ['serve', '--envelope', envelope, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
        try {
          const other = await new Promise((resolve, reject) => {
            let out = '';
            closed.stdout.on('data', (d) => { out += d; const m = out.match(/address: (\S+)/); if (m) resolve(m[1]); });
            closed.once('error', reject);
          });
          const seen = await page.evaluate(async (urls) => {
            const one = (u) => fetch(u).then((r) => 'answer ' + r.status, () => 'blocked');
            return [await one(urls[0]), await one(urls[1])];
          }, [address, other]);
          check(seen[0] === 'answer 200' && seen[1] === 'blocked',
            `the page may read the server that allows its origin and no other (${seen.join(', ')})`);
        } finally {
          closed.kill();
        }
      } finally {
        vc.kill();
      }
    }
  } finally {
    await context.close();
    server.child.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const passed = failed ? 0 : 1;
  console.log(`${passed} passed, ${1 - passed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
