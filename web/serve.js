#!/usr/bin/env node
// Serves the browser build on 127.0.0.1 (only there): node web/serve.js [folder] [port].
// Port 0 picks a free one; the address is printed on the first line. Answers are gzip-compressed
// when the browser takes it, as a web server would send them; the files are compressed before the
// address is printed (as a server's precompressed files), so no first request waits for that.
// Each answer carries an ETag: a later visit revalidates (304) instead of downloading the game
// again, and the browser keeps its compiled code for a wasm it did not have to fetch anew.
'use strict';
const crypto = require('crypto');
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(process.argv[2] || 'build/web');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};
const cache = new Map(); // path -> {mtime, raw, gz}

function load(file) {
  const stat = fs.statSync(file);
  const hit = cache.get(file);
  if (hit && hit.mtime === stat.mtimeMs) return hit;
  const raw = fs.readFileSync(file);
  const etag = '"' + crypto.createHash('sha256').update(raw).digest('base64url').slice(0, 22) + '"';
  const entry = { mtime: stat.mtimeMs, raw, gz: zlib.gzipSync(raw, { level: 9 }), etag };
  cache.set(file, entry);
  return entry;
}

const server = http.createServer((req, res) => {
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
  } catch (e) {
    res.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  // Nothing outside the served folder.
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  let entry;
  try {
    entry = load(file);
  } catch (e) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    return;
  }
  const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
  // The compressed and the plain answer are different bodies, so different tags.
  const etag = gzip ? entry.etag.replace(/"$/, '-gz"') : entry.etag;
  // no-cache: always asked again, so a new build is seen at once.
  const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
    ETag: etag, Vary: 'Accept-Encoding' };
  const match = (req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
  if (match.includes(etag) || match.includes('*')) {
    res.writeHead(304, headers).end();
    return;
  }
  const body = gzip ? entry.gz : entry.raw;
  if (gzip) headers['Content-Encoding'] = 'gzip';
  headers['Content-Length'] = body.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
});

// The served folder's own files (the build's page, code and data package), once.
let names = [];
try {
  names = fs.readdirSync(root);
} catch (e) { /* answers 404 until there is one */ }
for (const name of names) {
  const file = path.join(root, name);
  try {
    if (fs.statSync(file).isFile()) load(file);
  } catch (e) { /* compressed on its first request */ }
}

server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
