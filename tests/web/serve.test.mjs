// scripts/serve-web.sh as a phone's browser and the machine's network meet it: only this machine
// by default, every address with --lan, and validators that turn a repeated request into a 304.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { serve } from './harness.mjs';

// This machine's own addresses other than loopback, where another device would reach it.
function outsideAddresses() {
  return Object.values(os.networkInterfaces()).flat()
    .filter((entry) => entry.family === 'IPv4' && !entry.internal).map((entry) => entry.address);
}

function get(host, port, file, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = http.get({ host, port, path: file, headers, timeout: 5000 }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
        body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
    request.on('timeout', () => request.destroy(new Error('timed out')));
  });
}

function makeSite() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pan-dash-site-'));
  fs.writeFileSync(path.join(folder, 'index.html'), '<!doctype html><title>site</title>');
  fs.writeFileSync(path.join(folder, 'index.html.gz'), 'a compressed twin');
  return folder;
}

describe('the web server script', () => {
  let folder;

  before(() => {
    folder = makeSite();
  });

  after(() => {
    fs.rmSync(folder, { recursive: true, force: true });
  });

  test('answers this machine only unless told --lan, which names the addresses', async (t) => {
    const outside = outsideAddresses();
    const local = await serve(0, folder);
    try {
      assert.match(local.output(), /^Serving .* on http:\/\/127\.0\.0\.1:\d+\/$/m);
      assert.equal(local.output().match(/http:\/\//g).length, 1, local.output());
      assert.equal((await get('127.0.0.1', local.port, '/')).status, 200);
      for (const address of outside) {
        await assert.rejects(get(address, local.port, '/'), { code: 'ECONNREFUSED' }, address);
      }
    } finally {
      await local.close();
    }
    if (outside.length === 0) {
      t.diagnostic('no address besides loopback on this machine: --lan checked on 127.0.0.1 only');
    }
    const lan = await serve(0, folder, ['--lan']);
    try {
      assert.equal((await get('127.0.0.1', lan.port, '/')).status, 200);
      for (const address of outside) {
        assert.equal((await get(address, lan.port, '/')).status, 200, address);
        assert.ok(lan.output().includes(`http://${address}:${lan.port}/`), lan.output());
      }
    } finally {
      await lan.close();
    }
  });

  test('a repeated request with the ETag costs a 304 until the file changes', async () => {
    const server = await serve(0, folder);
    try {
      const first = await get('127.0.0.1', server.port, '/');
      const tag = first.headers.etag;
      assert.match(tag, /^"[0-9a-f]+"$/);
      const cases = [
        { name: 'the same tag', match: tag, status: 304 },
        { name: 'a weak form of it among others', match: `"other", W/${tag}`, status: 304 },
        { name: 'another tag', match: '"other"', status: 200 },
      ];
      for (const { name, match, status } of cases) {
        const again = await get('127.0.0.1', server.port, '/', { 'If-None-Match': match });
        assert.equal(again.status, status, name);
        assert.equal(again.headers.etag, tag, name);
        assert.equal(again.body.length, status === 304 ? 0 : first.body.length, name);
      }
      const compressed = await get('127.0.0.1', server.port, '/', { 'Accept-Encoding': 'gzip' });
      assert.equal(compressed.headers['content-encoding'], 'gzip');
      assert.notEqual(compressed.headers.etag, tag, 'each encoding has a tag of its own');

      fs.writeFileSync(path.join(folder, 'index.html'), '<!doctype html><title>next</title>');
      const changed = await get('127.0.0.1', server.port, '/', { 'If-None-Match': tag });
      assert.equal(changed.status, 200);
      assert.notEqual(changed.headers.etag, tag);
    } finally {
      await server.close();
    }
  });

  test('--no-etag answers without validators, in full each time', async () => {
    const server = await serve(0, folder, ['--no-etag']);
    try {
      const answer = await get('127.0.0.1', server.port, '/', { 'If-None-Match': '*' });
      assert.equal(answer.status, 200);
      assert.equal(answer.headers.etag, undefined);
    } finally {
      await server.close();
    }
  });
});
