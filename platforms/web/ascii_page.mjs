// Run after the link (node ascii_page.mjs PAGE): every character of the page outside ASCII is
// written as an escape of the language it stands in (a character reference in the HTML, \uXXXX
// in a script, \XXXXXX in a style sheet), so that the page's bytes are all ASCII. The browser then
// reads the page without decoding UTF-8 (a third of the time it takes on a page of xterm.js's
// size) and keeps its scripts as one-byte text. What the page shows is the same.
// bench/web.mjs imports it to find the parts of the page as the page holds them.
import { readFileSync, realpathSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const hex = (n, width) => n.toString(16).padStart(width, '0');
const nonAscii = /[^\x00-\x7f]/gu;

// A script: a code point as one or two UTF-16 escapes, which mean the same in a string, a
// template, a regular expression, a name or a comment. Only a template's raw text would differ.
export function scriptInAscii(text) {
  if (/[^\x00-\x7f]/.test(text) && /\.raw\b/.test(text)) {
    throw new Error('a script reads a template\'s raw text, which an escape would change');
  }
  return text.replace(nonAscii, (c) => {
    const n = c.codePointAt(0);
    if (n < 0x10000) return `\\u${hex(n, 4)}`;
    const m = n - 0x10000;
    return `\\u${hex(0xd800 + (m >> 10), 4)}\\u${hex(0xdc00 + (m & 0x3ff), 4)}`;
  });
}
// A style sheet: six hex digits, so that no character after the escape is read as part of it.
export const styleInAscii = (text) => text.replace(nonAscii, (c) => `\\${hex(c.codePointAt(0), 6)}`);
export const htmlInAscii = (text) => text.replace(nonAscii, (c) => `&#x${c.codePointAt(0).toString(16)};`);

// The page's parts as the HTML parser sees them: a script or a style element's text ends at the
// first closing tag of its kind.
export function pageInAscii(page) {
  return page.split(/(<script\b[^>]*>[\s\S]*?<\/script>|<style\b[^>]*>[\s\S]*?<\/style>)/)
    .map((part) => {
      if (part.startsWith('<script')) return scriptInAscii(part);
      if (part.startsWith('<style')) return styleInAscii(part);
      return htmlInAscii(part);
    }).join('');
}

// Run, not imported: node names this module by its real path, the command line perhaps through a
// link.
if (process.argv[1] && realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const file = process.argv[2];
  writeFileSync(file, pageInAscii(readFileSync(file, 'utf8')));
}
