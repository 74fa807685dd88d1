// The deal as the one written record of the run gives it (tests/data/transcript.txt: the
// program's text, with a line "⌨" wherever it waits for a key): screens, texts and key counts for
// the browser test and the page's benchmark, as tests/e2e/deal.sh gives them to the shell's.
// Waits are counted from 1.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const WAIT_MARK = '\u2328';
const lines = readFileSync(path.join(here, '..', 'data', 'transcript.txt'), 'utf8')
  .replace(/\n$/, '').split('\n');
const marks = lines.flatMap((line, i) => (line === WAIT_MARK ? [i] : []));

// How many keys a whole run takes: one for each wait.
export const keyWaits = marks.length;

// The lines key w - 1 brings (from the start for w = 1).
export function linesBefore(w) {
  return lines.slice(w > 1 ? marks[w - 2] + 1 : 0, marks[w - 1]);
}

// The first line key w - 1 brings: what to wait for after that key.
export const firstNewLine = (w) => linesBefore(w)[0];

// The last line with text before wait w (a form feed taken off).
export function lastLine(w) {
  for (let i = marks[w - 1] - 1; i >= 0; i--) {
    if (lines[i] !== '' && lines[i] !== WAIT_MARK) return lines[i].replace(/^\f/, '');
  }
  return '';
}

// The rows of an 80-column window of `rows` rows at wait w, as a run that was never disturbed
// leaves it: the page so far, scrolled so that the cursor's empty row is the last, or from the
// top with blank rows below; trailing blanks removed.
export function windowAt(w, rows = 25) {
  let page = [];
  for (const line of lines.slice(0, marks[w - 1])) {
    if (line === WAIT_MARK) continue;
    if (line.startsWith('\f')) page = [line.slice(1)];
    else page.push(line);
  }
  page.push('');
  const shown = page.slice(-rows).map((row) => row.replace(/ +$/, ''));
  while (shown.length < rows) shown.push('');
  return shown;
}
