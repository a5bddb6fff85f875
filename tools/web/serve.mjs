// Serves the browser build's site folder over HTTP, as a static host would (gzip included),
// for `./run web` and the browser test. Prints the address once it listens.
//
//   node tools/web/serve.mjs --dir build-web/site [--host ADDRESS] [--port N]
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
  '.png': 'image/png', '.svg': 'image/svg+xml',
};

export function startServer({dir, host = '127.0.0.1', port = 0}) {
  const root = path.resolve(dir);
  const gzipped = new Map();
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    // Nothing outside the site folder is ever served.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        return;
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      };
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        // Keyed by the contents: a file changed in place (a new build) is packed again.
        const key = file + ':' + crypto.createHash('sha1').update(body).digest('hex');
        if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(body, {level: 9}));
        body = gzipped.get(key);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function lanAddresses() {
  const found = [];
  for (const list of Object.values(os.networkInterfaces())) {
    for (const a of list || []) {
      if (a.family === 'IPv4' && !a.internal) found.push(a.address);
    }
  }
  return found;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const dir = option('--dir', 'build-web/site');
  const host = option('--host', '127.0.0.1');
  const port = Number(option('--port', '8080'));
  const server = await startServer({dir, host, port});
  const bound = server.address().port;
  if (host === '0.0.0.0') {
    for (const a of lanAddresses()) console.log(`Shieldclimb is served at http://${a}:${bound}/`);
    console.log(`(and at http://127.0.0.1:${bound}/ on this machine)`);
  } else {
    console.log(`Shieldclimb is served at http://${host}:${bound}/`);
  }
  console.log('Press Ctrl+C to stop.');
}
