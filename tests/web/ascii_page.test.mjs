// The page's ASCII step without a browser: each character outside ASCII as its language's
// escape, which reads back as the same character, and the step run as the build runs it, also
// through a link to it.
// Usage: node --test tests/web/ascii_page.test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const script = fileURLToPath(new URL('../../platforms/web/ascii_page.mjs', import.meta.url));
const { pageInAscii } = await import(script);

describe('a page in ASCII', () => {
  const cases = [
    ['HTML text and an attribute', '<title>Kártyás</title><meta content="ő">',
      '<title>K&#xe1;rty&#xe1;s</title><meta content="&#x151;">'],
    ['a script: one escape a character, two beyond the first plane',
      '<script>s = "é█😀";</script>', '<script>s = "\\u00e9\\u2588\\ud83d\\ude00";</script>'],
    ['a style sheet: six digits, so that the next character is not read into it',
      '<style>a::after { content: "éa"; }</style>', '<style>a::after { content: "\\0000e9a"; }</style>'],
    ['a script\'s text ends at its closing tag, not at a style tag inside it',
      '<script>x = "<style>é";</script>é', '<script>x = "<style>\\u00e9";</script>&#xe9;'],
    ['ASCII as it was', '<p>a &amp; b</p><script>"\\u00e9"</script>', '<p>a &amp; b</p><script>"\\u00e9"</script>'],
  ];
  for (const [name, page, want] of cases) {
    it(name, () => {
      const got = pageInAscii(page);
      assert.equal(got, want);
      assert.match(got, /^[\x00-\x7f]*$/);
    });
  }

  it('a script reads back the same characters', () => {
    const text = 'Bármely billentyű █ ◆ 😀';
    const [, body] = /<script>(.*)<\/script>/.exec(pageInAscii(`<script>t = ${JSON.stringify(text)};</script>`));
    assert.equal(vm.runInNewContext(body), text);
  });

  it('a script that reads a template\'s raw text is refused, not changed', () => {
    assert.throws(() => pageInAscii('<script>String.raw`é`</script>'), /raw text/);
  });
});

describe('the step as the build runs it', () => {
  // The build names the script by its path, which may go through a link (a source folder
  // reached by one): it must still run, not leave the page as it was.
  for (const [name, through] of [['by its path', false], ['through a link', true]]) {
    it(name, () => {
      const dir = mkdtempSync(path.join(os.tmpdir(), 'ascii-page-'));
      try {
        let command = script;
        if (through) {
          command = path.join(dir, 'linked.mjs');
          symlinkSync(script, command);
        }
        const page = path.join(dir, 'page.html');
        writeFileSync(page, '<p>é</p><script>"é"</script>');
        execFileSync(process.execPath, [command, page]);
        assert.equal(readFileSync(page, 'utf8'), '<p>&#xe9;</p><script>"\\u00e9"</script>');
      } finally {
        rmSync(dir, { recursive: true, force: true });
      }
    });
  }
});
