#!/usr/bin/env bash
# The suite's measure: faults a developer would make, planted one at a time in a scratch copy of
# the tree, each built and run against the suite that owns its code, then taken out again. A
# fault that every test passes is a survivor: a missing test. Prints a line a fault, then the
# figure; exits 1 when a fault survived or no longer applies (its code has changed: update it).
#
# Usage: tests/planted_faults.sh [REGEX]   only the faults whose name matches
#        tests/planted_faults.sh --check   only whether every fault still applies (seconds)
# Needs what `make test` needs; the Windows faults need mingw-w64 and wine64, the page's emscripten,
# npm and Chromium (each left out with a note when missing). A whole run builds and runs a suite a
# fault, so it takes a long while: name the faults to run with REGEX while working.
#
# A fault: plant NAME SUITE FILE OLD NEW, where OLD occurs exactly once in FILE and becomes NEW.
# Suites: quick (the Linux suite without tmux), tmux (the terminal tests in tmux), build (the
# builds made apart: the stub system, the install), armhf and s390x (the cross suites under
# qemu), wine (kartyas.exe
# and the console platform's tests in Wine's console), wine-suite (the suite under Wine), web (the
# browser test in Chromium), web-firefox (the same in Firefox), packages (the three packages built
# and checked). `equivalent NAME WHY` lists a change that no test can catch, and why.
set -u
shopt -u patsub_replacement 2>/dev/null
SOURCE=${KARTYAS_SOURCE:-$(git -C "$(dirname "$0")" rev-parse --show-toplevel)} || exit 1
# Bash reads a script as it runs it: a copy runs, so that the list can be edited meanwhile.
if [ -z "${KARTYAS_PLANTS_COPY:-}" ]; then
  copy=$(mktemp)
  cp "$0" "$copy"
  KARTYAS_PLANTS_COPY=$copy KARTYAS_SOURCE=$SOURCE bash "$copy" "$@"
  status=$?
  rm -f "$copy"
  exit $status
fi
FILTER=${1:-}
CHECK_ONLY=0
if [ "$FILTER" == "--check" ]; then
  CHECK_ONLY=1
  FILTER=
fi
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/kartyas-plants-XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT
cd "$SCRATCH" || exit 1
# Everything but the builds; the page's npm packages by a link.
tar -C "$SOURCE" --exclude=./build --exclude=./node_modules -cf - . | tar -xf -
[ -d "$SOURCE/node_modules" ] && ln -s "$SOURCE/node_modules" node_modules

CAUGHT=0
SURVIVED=0
STALE=0
LEFT_OUT=0
BROKEN=0
SURVIVORS=()
declare -A READY

log() { printf '%-9s %s\n' "$1" "$2"; }

# The builds a suite needs, made once; false when its tools are missing.
ready() {
  local suite=$1
  [ -n "${READY[$suite]:-}" ] && return "${READY[$suite]}"
  local ok=0
  case $suite in
    quick | tmux) cmake --preset default >/dev/null && cmake --build --preset default >/dev/null || ok=1 ;;
    wine | wine-suite)
      command -v x86_64-w64-mingw32-g++-posix >/dev/null && [ -x /usr/lib/wine/wine64 ] &&
        ready quick && cmake --preset windows >/dev/null && cmake --build --preset windows >/dev/null || ok=1 ;;
    web)
      command -v em++ >/dev/null && command -v chromium >/dev/null && ready quick &&
        cmake --preset web >/dev/null && cmake --build --preset web >/dev/null || ok=1 ;;
    web-firefox) command -v firefox-esr >/dev/null && ready web || ok=1 ;;
    build) ready quick || ok=1 ;;
    armhf | s390x)
      local triple=arm-linux-gnueabihf qemu=qemu-arm
      [ "$suite" == s390x ] && triple=s390x-linux-gnu qemu=qemu-s390x
      command -v "$triple-g++" >/dev/null && command -v "$qemu" >/dev/null &&
        cmake --preset "$suite" >/dev/null && cmake --build --preset "$suite" >/dev/null || ok=1 ;;
    packages)
      command -v dpkg-deb >/dev/null && command -v zip >/dev/null && command -v em++ >/dev/null &&
        command -v x86_64-w64-mingw32-g++-posix >/dev/null && make release >/dev/null 2>&1 || ok=1 ;;
  esac
  # A suite that fails with no fault planted would seem to catch every fault: it must pass first.
  if [ $ok -eq 0 ] && [ "$CHECK_ONLY" -eq 0 ] &&
    ! run_suite "$suite" >"$SCRATCH/run.log" 2>&1; then
    log "BROKEN" "the $suite suite fails with no fault planted: its faults are left out"
    tail -n 5 "$SCRATCH/run.log"
    BROKEN=$((BROKEN + 1))
    ok=1
  fi
  READY[$suite]=$ok
  return $ok
}

build_for() {
  case $1 in
    quick | tmux | build) cmake --build --preset default ;;
    armhf | s390x) cmake --build --preset "$1" ;;
    wine | wine-suite) cmake --build --preset default && cmake --build --preset windows ;;
    web | web-firefox) cmake --build --preset web ;;
    # The source tarball is the last commit's: a planted change is committed (at the last
    # commit's time, which the packages take) and taken out again after its run. The packages
    # are built by their suite (make test-packages): a release that fails to build fails it.
    packages)
      local when
      when=$(git log -1 --format=%cI)
      GIT_COMMITTER_DATE=$when git -c user.name=plant -c user.email=plant@invalid commit -qam plant \
        --date="$when" && PLANT_COMMITTED=1 ;;
  esac
}

run_suite() {
  case $1 in
    quick) ctest --preset quick --timeout 30 --stop-on-failure ;;
    tmux) ctest --preset default -L tmux --timeout 600 --stop-on-failure ;;
    build) ctest --preset default -L build --timeout 900 --stop-on-failure ;;
    armhf | s390x) ctest --preset "$1" --timeout 300 --stop-on-failure ;;
    wine) bash tests/windows/wine_test.sh build/windows/app/kartyas.exe build/default/app/kartyas ;;
    wine-suite) ctest --preset windows --timeout 300 --stop-on-failure ;;
    web) KARTYAS_WEB_ENGINES=chromium timeout 900 node tests/web/page_test.mjs build/web \
      build/default/tests/cp852_dump ;;
    web-firefox) KARTYAS_WEB_ENGINES=firefox timeout 900 node tests/web/page_test.mjs build/web \
      build/default/tests/cp852_dump ;;
    packages) make --no-print-directory test-packages ;;
  esac
}

plant() {
  local name=$1 suite=$2 file=$3 old=$4 new=$5
  [ -n "$FILTER" ] && ! [[ $name =~ $FILTER ]] && return 0
  if [ "$CHECK_ONLY" -eq 0 ] && ! ready "$suite"; then
    LEFT_OUT=$((LEFT_OUT + 1))
    log "left out" "$name ($suite: its tools are missing)"
    return 0
  fi
  local content rest
  content=$(cat "$file"; printf x)
  content=${content%x}
  rest=${content//"$old"/}
  if [ $(((${#content} - ${#rest}) / ${#old})) -ne 1 ]; then
    STALE=$((STALE + 1))
    log "STALE" "$name: the code to change is not in $file once"
    return 0
  fi
  if [ "$CHECK_ONLY" -eq 1 ]; then
    CAUGHT=$((CAUGHT + 1))
    return 0
  fi
  printf '%s' "${content/"$old"/"$new"}" >"$file"
  if ! build_for "$suite" >"$SCRATCH/build.log" 2>&1; then
    STALE=$((STALE + 1))
    log "STALE" "$name: does not build"
  elif run_suite "$suite" >"$SCRATCH/run.log" 2>&1; then
    SURVIVED=$((SURVIVED + 1))
    SURVIVORS+=("$name")
    log "SURVIVED" "$name ($suite)"
  else
    CAUGHT=$((CAUGHT + 1))
    log "caught" "$name ($suite)"
  fi
  printf '%s' "$content" >"$file"
  if [ -n "${PLANT_COMMITTED:-}" ]; then
    git reset -q --soft HEAD~1
    PLANT_COMMITTED=
  fi
}

equivalent() {
  [ -n "$FILTER" ] && ! [[ $1 =~ $FILTER ]] && return 0
  log "equal" "$1: $2"
}

# ==== The run-time: checks, the error stop, the stream, texts, the random source ================

plant "run_write ignores the write routine's result" quick runtime/system.cpp \
  'if (const uint16_t r = t.write(t); r != 0) INOUTRES = r;' 't.write(t);'
plant "the report written before the modules shut down" quick runtime/system.cpp \
  $'  for (size_t i = g_modules.size(); i-- > 0;) {\n    if (g_modules[i].done != nullptr) g_modules[i].done();\n  }\n  bool report_refused = false;\n  if (g_has_error) {\n    if (STDOUT.mode == FileMode::Closed) bind_stdout();\n    report_refused = !write_report();\n  }' \
  $'  bool report_refused = false;\n  if (g_has_error) {\n    if (STDOUT.mode == FileMode::Closed) bind_stdout();\n    report_refused = !write_report();\n  }\n  for (size_t i = g_modules.size(); i-- > 0;) {\n    if (g_modules[i].done != nullptr) g_modules[i].done();\n  }'
plant "the report's line limits for a console and a file swapped" quick runtime/system.cpp \
  'Os::stdout_is_console() ? 9 : 64' 'Os::stdout_is_console() ? 64 : 9'
plant "seven hexadecimal digits in a location" quick runtime/system.cpp \
  'for (int i = 7; i >= 0; --i) {' 'for (int i = 7; i > 0; --i) {'
plant "the report's echo line left out" quick runtime/system.cpp \
  $'  put_first_line(t);\n  put_str(t, "\\r\\n  $");\n  put_hex8(t, ERRORADDR);\n  put_str(t, "\\r\\n");' \
  $'  put_first_line(t);\n  put_str(t, "\\r\\n");'
plant "a refused report says nothing on standard error" quick runtime/system.cpp \
  '  if (report_refused) report_refused_output();' ''
plant "a refused last output at the end stops the exit sequence" quick runtime/system.cpp \
  '  if (!g_exiting) error_stop(kDiskWriteError, addr);' '  error_stop(kDiskWriteError, addr);'
plant "an index check off by one" quick runtime/checks.h 'if (u > hi) [[unlikely]]' \
  'if (u > hi + 1) [[unlikely]]'
plant "a narrowing that does not check" quick runtime/checks.h \
  $'  if (!std::in_range<To>(v)) [[unlikely]]\n    error_stop(kRangeError, __builtin_return_address(0));\n  return static_cast<To>(v);' \
  '  return static_cast<To>(v);'
plant "an overflow-tested product that does not test" quick runtime/checks.h \
  'if (__builtin_mul_overflow(a, b, &r)) [[unlikely]]' 'if ((r = a * b, false)) [[unlikely]]'
plant "a width padded one blank short" quick runtime/system.cpp \
  'if (s.len < width) put_blanks(t, width - s.len);' 'if (s.len < width) put_blanks(t, width - s.len - 1);'
plant "a character's width of 1 padded" quick runtime/system.cpp \
  'if (width > 1) put_blanks(t, width - 1);' 'if (width > 0) put_blanks(t, width);'
plant "the buffer handed on at 255 characters" quick runtime/system.cpp \
  'uint32_t take = kTextBufSize - t.bufpos;' 'uint32_t take = kTextBufSize - 1 - t.bufpos;'
plant "a stream open for input reports 103" quick runtime/system.cpp \
  $'  if (t.mode == FileMode::Input) {\n    INOUTRES = kFileNotOpenForOutput;' \
  $'  if (t.mode == FileMode::Input) {\n    INOUTRES = kFileNotOpen;'
plant "a pending result does not stop item writes" quick runtime/system.cpp \
  $'bool ready_for_output(TEXTREC& t) {\n  if (INOUTRES != 0) return false;' \
  $'bool ready_for_output(TEXTREC& t) {'
plant "a join cut one character early" quick runtime/shortstr.cpp \
  'const unsigned room = maximum - result.len;' 'const unsigned room = maximum - result.len - (result.len > 0);'
plant "a copy not cut at the target's maximum" quick runtime/shortstr.cpp \
  'const uint8_t n = source.len < maximum ? source.len : maximum;' 'const uint8_t n = source.len;'
plant "the twister's last tempering shift one short" quick runtime/random.cpp \
  'y ^= y >> 18;' 'y ^= y >> 17;'
plant "RANDOM's negative range not moved up by one" quick runtime/random.cpp \
  '  if (n < 0) ++n;' ''
plant "no reseeding after RANDSEED is assigned" quick runtime/random.cpp \
  '  if (RANDSEED != OLDRANDSEED) MTI = kMtWords + 1;' ''

# ==== The console: window, writer, keys =========================================================

plant "a backspace at the left edge moves left" quick console/console.cpp \
  '      if (CURRX > WINDMINX) --CURRX;' '      --CURRX;'
plant "the wrap after a control character at the last column" quick console/console.cpp \
  $'  if (CURRX > WINDMAXX) {\n    CURRX = WINDMINX;' $'  if (CURRX >= WINDMAXX) {\n    CURRX = WINDMINX;'
equivalent "several line ends on the bottom row scroll once (while made if)" \
  "each control character moves the write position down one row at most and is followed by the scroll, so the loop never runs twice"
plant "the cursor not placed after a write" quick console/console.cpp \
  $'  g_device->set_cursor(CURRX, CURRY);\n  t.bufpos = 0;' '  t.bufpos = 0;'
plant "Shift+Tab an ordinary Tab" quick console/console.cpp \
  "  } else if (e.ch == '\\t' && (e.mods & kShift)) {" "  } else if (e.ch == '\\t' && false) {"
plant "Ctrl before Alt in a special key's code" quick console/console.cpp \
  'const int modifier = alt ? 3 : ctrl ? 2 : shift ? 1 : 0;' 'const int modifier = ctrl ? 2 : alt ? 3 : shift ? 1 : 0;'
plant "an Alt+keypad number of 0 delivered" quick console/console.cpp \
  '    if (number == 0) return false;' ''
plant "a key repeat counted as its repeat count" quick console/console.cpp \
  '  if (e.kind != InputEvent::Kind::Key) return false;' '  if (e.kind == InputEvent::Kind::Mouse) return false;'
plant "the GOTOXY bound test off by one" quick console/console.cpp \
  'if (x > WINDMAXX - WINDMINX + 1 || y > WINDMAXY - WINDMINY + 1) return;' \
  'if (x > WINDMAXX - WINDMINX + 2 || y > WINDMAXY - WINDMINY + 1) return;'

# ==== The key decoder, its queue and keys from standard input =====================================

plant "keypad ESC O X (=) dropped from the table" quick platforms/input/keys.cpp \
  'constexpr char kKeypadChars[] = "j*k+l,m-n.o/p0q1r2s3t4u5v6w7x8y9X=";' \
  'constexpr char kKeypadChars[] = "j*k+l,m-n.o/p0q1r2s3t4u5v6w7x8y9";'
plant "a partial escape sequence timed out at once" quick platforms/input/stdin_keys.cpp \
  '    if (input_.wait(kLoneEscMs) == Os::Wait::TimedOut) keys_.time_out();' \
  $'    input_.wait(kLoneEscMs);\n    keys_.time_out();'
plant "the lone-Esc time-out a tenth as long" quick platforms/input/stdin_keys.h \
  'static constexpr int kLoneEscMs = 50;' 'static constexpr int kLoneEscMs = 5;'
plant "a partial sequence waited for with no time-out" quick platforms/input/stdin_keys.cpp \
  'if (input_.wait(kLoneEscMs) == Os::Wait::TimedOut)' 'if (input_.wait(-1) == Os::Wait::TimedOut)'
plant "the time-out not passed on to the decoder" quick platforms/input/bytekeys.cpp \
  'KeyDecoder::decode(pending_, len_, ended_ || timed_out_, config_)' \
  'KeyDecoder::decode(pending_, len_, ended_, config_)'
plant "a long sequence broken off skipped on past the time-out" quick platforms/input/bytekeys.cpp \
  'if (s.done || ended_ || timed_out_) {' 'if (s.done || ended_) {'
plant "a multibyte locale's character counted a byte a key" quick platforms/input/characters.cpp \
  'const int len = config.char_length != nullptr ? config.char_length(b, n) : 1;' \
  'const int len = 1;'
plant "a multibyte character cut off at the end of the input waited for" quick \
  platforms/input/characters.cpp '    if (len == 0) return final ? unreadable_char(n) : need_more();' \
  '    if (len == 0) return need_more();'
plant "a locale named but not installed taken as UTF-8" quick runtime/os/posix/os.cpp \
  'return named != nullptr ? codeset_of_name(named) : "UTF-8";' \
  'return named != nullptr ? "UTF-8" : codeset_of_name("");'
plant "SIGTTOU stops the program in its mode" quick platforms/posix/tty.cpp \
  'constexpr int kStopping[] = {SIGTSTP, SIGTTOU, SIGTTIN};' \
  'constexpr int kStopping[] = {SIGTSTP, SIGTTIN};'
plant "win32-input-mode's records not read" quick platforms/input/keydecoder.cpp \
  '    {"_", win32_input_record},    // CSI Vk ; Sc ; Uc ; Kd ; Cs ; Rc _' ''
plant "a win32-input-mode release taken for a press" quick platforms/input/protocols.cpp \
  '  record.down = p.value(3) != 0;' '  record.down = true;'
plant "the first half of a character past the first plane counted" quick \
  platforms/input/protocols.cpp \
  '  if (unit >= kHighSurrogates && unit < kLowSurrogates) return nothing(c.consumed);' ''
plant "a key record's enhanced flag dropped" quick console/key_record.cpp \
  '  e.enhanced = (r.state & kEnhancedKey) != 0;' '  e.enhanced = false;'
plant "kitty's Shift alone given as a key" quick platforms/input/protocols.cpp \
  'constexpr uint16_t kModifierVk[] = {kVkShift,' 'constexpr uint16_t kModifierVk[] = {kVkF1,'
plant "four CSI parameters at most again" quick platforms/input/csi_params.h \
  'static constexpr int kMax = static_cast<int>(kMaxSequence / 2),' 'static constexpr int kMax = 4,'
plant "a mouse report cut where a read ends" quick platforms/input/keydecoder.cpp \
  'return decode_mouse(b, n, final);' 'return decode_mouse(b, n, true);'
plant "a kitty release counted as a press" quick platforms/input/keydecoder.cpp \
  '  if (p.release() && r.event.kind == InputEvent::Kind::Key) r.event.down = false;' ''
plant "a key marked private by xterm taken for a reply" quick platforms/input/keydecoder.cpp \
  "const bool marked_key = marker == '>' && params_end == i && key_final(f);" 'const bool marked_key = false;'
plant "Super alone under kitty's protocol a key" quick platforms/input/protocols.cpp \
  'constexpr uint16_t kModifierVk[] = {kVkShift, kVkControl, kVkMenu, 0, 0, kVkMenu,  // left' \
  'constexpr uint16_t kModifierVk[] = {kVkShift, kVkControl, kVkMenu, kVkF1, 0, kVkMenu,  // left'
plant "the paste marks counted as keys" quick platforms/input/reports.cpp \
  'if (p.count == 1 && (p.value(0) == 200 || p.value(0) == 201)) return reply(c.consumed);' ''
plant "a private marker's report counted as a key" quick platforms/input/reports.cpp \
  "  if (c.marker == '=' || c.marker == '>' || c.marker == '?') return reply(c.consumed);" ''
plant "an OSC reply ended by BEL not taken" quick platforms/input/reports.cpp \
  '    if (c == kBel) return reply(i + 1);' ''
plant "a cursor position report taken for F3" quick platforms/input/reports.cpp \
  '  if (!modified_f3) return reply(c.consumed);' ''
plant "modifyOtherKeys read as an unknown key" quick platforms/input/protocols.cpp \
  'if (!p.ok || p.value(0) != 27 || p.count != 3 || p.colons) return std::nullopt;' \
  'if (!p.ok || p.value(0) != 27 || p.count != 4 || p.colons) return std::nullopt;'
plant "kitty's Ctrl+letter not a control character" quick platforms/input/protocols.cpp \
  'const int control = ctrl && pk.text == 0 ? legacy_control(c) : -1;' 'const int control = -1;'
plant "a protocol key not marked" quick platforms/input/protocols.cpp \
  $'  Result r = protocol_key_event(consumed, pk);\n  r.protocol = true;' \
  '  Result r = protocol_key_event(consumed, pk);'
plant "an overlong UTF-8 form accepted" quick platforms/input/characters.cpp \
  '    if (b[0] == 0xE0) return c >= 0xA0 && c <= 0xBF;  // no overlong forms' ''
plant "an Esc before a report counted as Alt" quick platforms/input/keydecoder.cpp \
  '      if (!inner.has_event || inner.event.kind != InputEvent::Kind::Key) return esc;' ''
plant "a CSI handler tried on every final byte" quick platforms/input/keydecoder.cpp \
  "  return row.finals[0] == '\\0';" '  return true;'
plant "a handler that declines ends the search" quick platforms/input/keydecoder.cpp \
  '    if (std::optional<Result> r = row.handle(csi)) return r;' '    return row.handle(csi);'
plant "the rest of a long reply not skipped" quick platforms/input/bytekeys.cpp \
  '    skipping_ = r.overlong;' '    skipping_ = r.overlong == KeyDecoder::Overlong::String ? KeyDecoder::Overlong::None : r.overlong;'
plant "the end-of-input key not Ctrl+Z" quick platforms/input/bytekeys.cpp '  e.ch = 26;' '  e.ch = 27;'

# ==== The code page and the character set =========================================================

equivalent "a code page 852 table entry changed" \
  "the table is held against the published mapping in full (Cp852 tests): any entry changed fails it"
equivalent "UTF-8 of U+07FF written in three bytes (0x800 made 0x7FF)" \
  "code page 852 has no character at U+07FF, the only one the change touches"

# ==== The terminal screen, the tty and the signals =================================================

plant "the scroll-region reset opened blocking" quick platforms/posix/tty.cpp \
  'O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC' 'O_WRONLY | O_NOCTTY | O_CLOEXEC'
plant "Ctrl+Z's handler not installed again after a stop" quick platforms/posix/tty.cpp \
  '  if (!g_released) set_handler(sig, on_stop_signal);' ''
plant "ending-signal handlers that do not block the others" quick platforms/posix/tty.cpp \
  'if (!ignored(sig)) set_handler(sig, on_ending_signal, &all_ending);' 'if (!ignored(sig)) set_handler(sig, on_ending_signal);'
plant "ICRNL left on" quick platforms/posix/tty.cpp \
  'tcflag_t translations = IGNCR | INLCR | ICRNL | ISTRIP' 'tcflag_t translations = IGNCR | INLCR | ISTRIP'
plant "the quit character raises SIGINT" quick platforms/posix/tty.cpp \
  'is(VINTR) ? SIGINT : is(VQUIT) ? SIGQUIT' 'is(VINTR) ? SIGINT : is(VQUIT) ? SIGINT'
plant "ISIG kept on a terminal that is not the controlling one" quick platforms/posix/tty.cpp \
  $'      in->program.c_lflag &= ~static_cast<tcflag_t>(ISIG);\n' ''
plant "a hang-up without SIGHUP read as the end of the input" quick platforms/posix/tty.cpp \
  '  if (g_input != nullptr) raise(SIGHUP);' ''
plant "a hang-up without SIGHUP in a write a refused output" quick platforms/posix/tty.cpp \
  'poll(&p, 1, 0) == 1 && (p.revents & POLLHUP)) raise(SIGHUP);' 'poll(&p, 1, 0) == 1 && false) raise(SIGHUP);'
plant "the way out forgets the scroll region's reset" quick platforms/posix/tty.cpp \
  $'    reset_scroll_region();\n    g_region = 0;' '    g_region = 0;'
plant "the placement modes not reset before the first output" quick platforms/terminal_screen.cpp \
  $'  drawn_ = true;\n  append(kEarlierModesReset);' '  drawn_ = true;'
plant "the line-drawing set left in G0" quick platforms/escapes.h \
  '"\x1b[?6l\x1b[?69l\x1b[r\x1b(B\x0f";' '"\x1b[?6l\x1b[?69l\x1b[r\x0f";'
plant "Shift Out left in force" quick platforms/escapes.h \
  '"\x1b[?6l\x1b[?69l\x1b[r\x1b(B\x0f";' '"\x1b[?6l\x1b[?69l\x1b[r\x1b(B";'
plant "a number in an escape written without its first digit" quick platforms/terminal_screen.cpp \
  '  } while (n != 0);' '  } while (n >= 10);'
plant "a number's digits taken from the wrong place" quick platforms/terminal_screen.cpp \
  "    digits[--first] = static_cast<char>('0' + n % 10);" \
  "    digits[--first] = static_cast<char>('0' + n / 10 % 10);"
plant "a line end on the next row sent as a line feed alone" quick platforms/terminal_screen.cpp \
  $'    } else if (x == 1 && y == at_y_ + 1) {\n      append("\\r\\n");' \
  $'    } else if (x == 1 && y == at_y_ + 1) {\n      append("\\n");'
plant "a smaller terminal shows the window from one row too low" quick platforms/terminal_screen.cpp \
  'top_ = cursor_row > shown_rows ? cursor_row - shown_rows + 1 : 1;' 'top_ = cursor_row > shown_rows ? cursor_row - shown_rows + 2 : 1;'
plant "the region's mark cleared before its reset is sent" quick platforms/terminal_screen.cpp \
  $'  out_.emit();\n  // The reset of a region is only marked done once it has been sent.' \
  $'  // The reset of a region is only marked done once it has been sent.'
plant "a continue does not draw the window again" quick platforms/terminal_screen.cpp \
  'if ((continued || new_size) && drawn_ && cells_) redraw_ = true;' 'if (new_size && drawn_ && cells_) redraw_ = true;'
plant "a run past the right edge not cut" quick platforms/terminal_screen.cpp \
  'const uint32_t fit = smaller(n, cols_ - x + 1);' 'const uint32_t fit = n;'
plant "a window too large for memory not shrunk" quick platforms/terminal_screen.cpp \
  '    if (cells_ || (cols_ == 1 && rows_ == 1)) break;' '    break;'
plant "the transcript's form feed before the first page too" quick platforms/transcript.cpp \
  '  if (wrote_any_) out_.append("\f");' '  out_.append("\f");'
plant "an exit status left out of the manual page" quick doc/kartyas.6.in \
  $'.TP\n.B 202\nstack overflow.\n' ''
plant "the page's reader of the record keeps trailing blanks" quick tests/web/record.mjs \
  "const shown = page.slice(-rows).map((row) => row.replace(/ +\$/, ''));" 'const shown = page.slice(-rows);'
plant "the C++ reader of the record keeps a last line's form feed" quick tests/deal_record.cpp \
  "return line[0] == '\\f' ? line.substr(1) : line;" 'return line;'
plant "a vt52 taken as ANSI" quick platforms/posix/choose.cpp \
  '    "vt50h",  "vt52",' '    "vt50h",  "vt5",'
plant "the terminal not given back after the transcript" quick platforms/transcript.cpp \
  '  if (restore_keyboard_ != nullptr) restore_keyboard_();' ''
equivalent "a refused write tried again at the next output" \
  "every refusal the program meets is final (no space, a closed pipe or terminal, a closed handle): the next try fails the same way and changes neither the text nor the status"

# ==== What only a real terminal shows =================================================================

plant "no wait for the last key after the closing page" tmux app/program.cpp \
  $'  AltRutin::UJLAP(kClosingTitle, -1);\n  AltRutin::BILLREVAR();' '  AltRutin::UJLAP(kClosingTitle, -1);'

# ==== The Windows console ==============================================================================

plant "AltGr taken for left Alt" wine console/key_record.cpp \
  '  if (state & kRightAltPressed) m |= Console::kRightAlt;' '  if (state & kRightAltPressed) m |= Console::kLeftAlt;'
plant "the window's last column lost" wine platforms/windows/console_window.cpp \
  '  n = smaller(n, start_.right - x + 1);' '  n = smaller(n, start_.right - x);'
plant "the console's input mode not given back at the end" wine platforms/windows/console_window.cpp \
  $'  ConsoleModes::restore_found_mode();\n  shut_down_ = true;' '  shut_down_ = true;'
plant "virtual-terminal input left on" wine platforms/windows/console_modes.cpp \
  'SetConsoleMode(input, found & ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_INPUT));' ''
plant "the cells lose underline and reverse video" wine platforms/windows/console_window.h \
  'return static_cast<WORD>(attr | attr_rest_);' 'return attr;'
plant "the window does not follow a shrunk buffer" wine platforms/windows/console_window.cpp \
  'if (write_rows(top, bottom, clipped) && clipped) {' 'if (write_rows(top, bottom, clipped) && false) {'
plant "a form feed into a console shown as a glyph" wine runtime/os/windows/os.cpp \
  "      if (wide[i] == L'\\f') wide[i] = L'\\n';" ''
plant "text for a file in UTF-8 whatever the console's code page" wine runtime/os/windows/os.cpp \
  '  UINT cp = GetConsoleOutputCP();' '  UINT cp = CP_UTF8;'
plant "text for a console opened for writing in the code page" wine runtime/os/windows/os.cpp \
  '  if (g_console_text[1]) return "UTF-8";' ''
plant "text for a file with LF line ends on Windows" wine platforms/windows/choose.cpp \
  'static Transcript transcript(stdout_sink, keys, "\r\n", ConsoleModes::restore_found_mode);' \
  'static Transcript transcript(stdout_sink, keys, "\n", ConsoleModes::restore_found_mode);'
plant "the console's input mode not given back after the transcript" wine platforms/windows/choose.cpp \
  'static Transcript transcript(stdout_sink, keys, "\r\n", ConsoleModes::restore_found_mode);' \
  'static Transcript transcript(stdout_sink, keys, "\r\n");'
plant "a key release counted" wine platforms/windows/console_keys.cpp \
  '      record.down = k.bKeyDown != 0;' '      record.down = true;'
plant "the release of Alt not ending the search" wine platforms/windows/console_keys.cpp \
  '  return k.bKeyDown != 0 || k.wVirtualKeyCode == VK_MENU;' '  return k.bKeyDown != 0;'

# ==== The page ========================================================================================

plant "Alt+letter typed without the focus goes in plain" web platforms/web/page/keys.js \
  "    if (e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey) {" \
  "    if (e.key.length === 1 && !e.ctrlKey && !e.metaKey) {"
plant "a tap is no key" web platforms/web/page/keys.js \
  "    keys.push([13]);
  });" "  });"
plant "a tap beside the terminal is no key" web platforms/web/page/keys.js \
  "  document.addEventListener('pointerup', function (e) {" "  box.addEventListener('pointerup', function (e) {"
plant "a phone's terminal 80 columns by 25 rows" web platforms/web/page/layout.js \
  '    shape();' ''
plant "the cursor drawn as a background, which automatic dark mode darkens" web platforms/web/page.html \
  "#terminal .xterm-cursor.xterm-cursor-block::after { content: '\\2588';" "#terminal .xterm-cursor.xterm-cursor-block::after { content: '';"
plant "a frame not shown taken for refused styles" web-firefox platforms/web/page/status.js \
  "  return margin !== '' && margin !== '8px';" "  return margin !== '8px';"
plant "a pen's tap is no key" web platforms/web/page/keys.js \
  "  const touch = function (e) { return e.pointerType === 'touch' || e.pointerType === 'pen'; };" \
  "  const touch = function (e) { return e.pointerType === 'touch'; };"
plant "a tap with two fingers two keys" quick platforms/web/page/keys.js \
  "      return down.size === 0 && tap;" "      return tap;"
plant "a long press a tap" quick platforms/web/page/keys.js \
  "      if (moved(e) || e.timeStamp - start >= LONG) tap = false;" "      if (moved(e)) tap = false;"
plant "a finger that moved still a tap" quick platforms/web/page/keys.js \
  "      if (down.has(e.pointerId) && moved(e)) tap = false;" ""
plant "quick taps a double click" web platforms/web/page/keys.js \
  "    e.preventDefault();  // no mouse events made of it" ""
plant "a turned phone's font fitted to every column, however small" web platforms/web/page/layout.js \
  "Math.max(every, Math.min(LEGIBLE, widest))" "every"
plant "a phone's rows counted in the font it opened with" web platforms/web/page/layout.js \
  "    const cellHeight = screenBox.offsetHeight / term.rows;" \
  "    const cellHeight = screenBox.offsetHeight / term.rows * 16 / term.options.fontSize;"
plant "an empty terminal shown before the first screen" web platforms/web/page/bridge.js \
  "  box.style.opacity = '0';" ""
plant "the hint under the terminal a frame after it" web platforms/web/page/bridge.js \
  "    if (!ended) say(hint());
    // Not in the task" "    afterPaint(function () { if (!ended) say(hint()); });
    // Not in the task"
equivalent "the reader support in the task just after the first paint" \
  "the page's largest paint is then the rows the reader support draws anew, some 250 ms later at a quarter of the processor's speed: a matter of time, which bench/web.mjs's largest paint against step 1 shows"
plant "the footer seen before the first screen" web platforms/web/page.html \
  "  .opening #version { visibility: hidden; }" ""
plant "a new page announced from where the last one ended" web platforms/web/page/reader.js \
  "    if (params[0] === 2) from = term.buffer.active.baseY;  // the screen cleared: a new page" ''
plant "an earlier wait's timer left to end a wait for a key" quick platforms/web/page/keys.js \
  '    if (timer !== null) clearTimeout(timer);' ''
plant "the program told it idles during the lone Esc's wait" quick platforms/web/page/keys.js \
  '      if (ms < 0 && idle) idle();' '      if (idle) idle();'
plant "AltGr's characters left to the browser" quick platforms/web/page/keys.js \
  '  if (e.ctrlKey && !e.altKey) {' '  if (e.ctrlKey) {'
plant "F5 taken from the browser" web platforms/web/page/keys.js \
  "  if (k === 'F3' || k === 'F5' || k === 'F6'" "  if (k === 'F3' || k === 'F6'"
plant "a new run takes no keys" web platforms/web/page/bridge.js "  keys.open();
  term.focus();
  run();" "  term.focus();
  run();"
plant "the Enter that starts a new run dealt in it as well" web platforms/web/page/bridge.js \
  "      e.preventDefault();
      return false;" "      return false;"
plant "an Enter held down from the run before starts a new one" web platforms/web/page/bridge.js \
  "e.key === 'Enter' && !e.repeat && " "e.key === 'Enter' && "
plant "Enter during a run starts it again" web platforms/web/page/bridge.js \
  "  if (again.hidden) return false;" ""
plant "the button and the end's status left in the new run" web platforms/web/page/bridge.js \
  "  again.hidden = true;
  document.body.removeAttribute('data-status');" ""
plant "a new run on the old run's terminal" web platforms/web/page/bridge.js "  term.reset();
" ""
plant "a new run on the old run's instance" web platforms/web/page/bridge.js \
  "  program = settings();" "  program = program || settings();"
plant "the button never shown" web platforms/web/page/status.js "    again.hidden = false;
" ""
plant "a new run's first screen taken for shown already" web platforms/web/page/bridge.js \
  "  shown = false;
  again.hidden = true;" "  again.hidden = true;"
equivalent "the end's status line left until the new run's first screen" \
  "the new run's first screen, and the hint with it, follow within a frame or two of the Enter: the end's line over a new run lasts no longer, and no check sees it every time"
plant "the line under the terminal in 14 pixels on a phone" web platforms/web/page/layout.js \
  "    statusLine.style.fontSize = Math.min(14, term.options.fontSize) + 'px';" ""
plant "a phone's rows counted with the line under the terminal in its first size" web \
  platforms/web/page/layout.js "    lineUnder();
    const cellWidth" "    const cellWidth"
plant "the terminal's reader support never turned on" web platforms/web/page/bridge.js \
  "    afterPaint(function () { afterPaint(function () { readable(term); }); });" ''
plant "text inserted without a key press typed twice before the reader support is on" web \
  platforms/web/page/keys.js "    if (term.options.screenReaderMode && e.inputType === 'insertText'" \
  "    if (e.inputType === 'insertText'"
plant "a module compiled after the page's scripts never started" web platforms/web/page/bridge.js \
  "    }).then(function (ready) { receive(ready[0], ready[1]); }, cannotStart);" \
  "    }).then(function () {}, cannotStart);"
plant "a module refused at compile time not told" web platforms/web/page/bridge.js \
  "    }).then(function (ready) { receive(ready[0], ready[1]); }, cannotStart);" \
  "    }).then(function (ready) { receive(ready[0], ready[1]); }, function () {});"
equivalent "the program started inside the page's script, where WebKit hides its errors from the page" \
  "seen only where WebKit has compiled the module before the program's script runs, which depends on timing (a run of the WebKit suite saw it fail the stack-overflow report once, another passed): no test can make it happen every time"
plant "the terminal's own announcement of every character left on" web platforms/web/page/reader.js \
  "  box.querySelectorAll('[aria-live]').forEach(function (e) { e.setAttribute('aria-live', 'off'); });" ''
plant "the hint said over the program's end" web platforms/web/page/bridge.js \
  '    if (!ended) say(hint());' '    say(hint());'
plant "the page's characters outside ASCII left as they are" web platforms/web/page.cmake \
  '    COMMAND ${KARTYAS_NODE} ${KARTYAS_ASCII_PAGE} $<TARGET_FILE:${target}>' ''
plant "a script's characters outside ASCII written as the HTML's" web platforms/web/ascii_page.mjs \
  "      if (part.startsWith('<script')) return scriptInAscii(part);" \
  "      if (part.startsWith('<script')) return htmlInAscii(part);"
plant "the ASCII step run through a link leaves the page as it was" quick platforms/web/ascii_page.mjs \
  'if (process.argv[1] && realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) {' \
  'if (process.argv[1] === fileURLToPath(import.meta.url)) {'
plant "a style sheet's escape four digits wide" quick platforms/web/ascii_page.mjs \
  '(c) => `\\${hex(c.codePointAt(0), 6)}`' '(c) => `\\${hex(c.codePointAt(0), 4)}`'
plant "a character beyond the first plane escaped as one" quick platforms/web/ascii_page.mjs \
  '    if (n < 0x10000) return' '    if (n < 0x110000) return'
equivalent "fonts ready on a phone before the first screen leave the terminal as it was fitted" \
  "the fonts the page names are the machine's own, ready before the terminal is opened and fitted: fitting again when they are ready changes nothing that a test can see"
equivalent "the first screen's tasks done again at every wait" \
  "what they do is the same each time (the hint, which nothing has changed since; the reader support, on already): only a little time a step, which bench/web.mjs's script time after a key shows"
plant "the status line without the exit status" web platforms/web/page/status.js \
  "  say('A program véget ért, kilépési kód: ' + status + '.');" "  say('A program véget ért.');"

# ==== Cards, the deck, the program ======================================================================

plant "a suit's name table read past its end" quick cards/szinunit.cpp \
  'return CardNames::copy_name(SSZIN[Runtime::check_index(SZ, NEMSZIN)]);' \
  'return CardNames::copy_name(SSZIN[Runtime::check_index(SZ, NEMSZIN + 1)]);'
plant "the best card scanned from the wrong end" quick deck/pakliun.cpp \
  $'void LEGJOBBLAP(THALMAZ& P, KartyaUn::TKARTYA& K) {\n  scan_for_present(P, K, -1);' \
  $'void LEGJOBBLAP(THALMAZ& P, KartyaUn::TKARTYA& K) {\n  scan_for_present(P, K, +1);'
plant "removing an absent card keeps SIKER" quick deck/pakliun.cpp \
  $'  if (!lap) {\n    P.SIKER = false;\n    return;\n  }' $'  if (!lap) {\n    return;\n  }'
plant "the listing's suit names five wide" quick deck/pakliun.cpp \
  'Runtime::out_str(SzinUnit::SZIN2STRING(static_cast<TSZIN>(sz)), 6);' 'Runtime::out_str(SzinUnit::SZIN2STRING(static_cast<TSZIN>(sz)), 5);'
plant "the random card draws the rank first" quick deck/pakliun.cpp \
  $'    sz = SzinUnit::KOD2SZIN(Runtime::narrow<int16_t>(Runtime::RANDOM(4)));\n    f = FiguUnit::KOD2FIGURA(Runtime::narrow<int16_t>(Runtime::RANDOM(8)));' \
  $'    f = FiguUnit::KOD2FIGURA(Runtime::narrow<int16_t>(Runtime::RANDOM(8)));\n    sz = SzinUnit::KOD2SZIN(Runtime::narrow<int16_t>(Runtime::RANDOM(4)));'
plant "the emptiness test counts only the first suit" quick deck/pakliun.cpp \
  $'bool URESPAKLIE(const THALMAZ& P) {\n  uint8_t DB = 0;\n  for (int32_t sz = MINSZIN; sz <= MAXSZIN; ++sz) {' \
  $'bool URESPAKLIE(const THALMAZ& P) {\n  uint8_t DB = 0;\n  for (int32_t sz = MINSZIN; sz <= MINSZIN; ++sz) {'
plant "the title one column off centre" quick app/altrutin.cpp \
  'const int32_t width = Runtime::add_checked<int32_t>(cim.len / 2, 40);' 'const int32_t width = Runtime::add_checked<int32_t>((cim.len + 1) / 2, 40);'
plant "a wait time not checked against 16 bits" quick app/altrutin.cpp \
  'Console::DELAY(Runtime::narrow<uint16_t>(ms));' 'Console::DELAY(static_cast<uint16_t>(ms));'
plant "the hand listed before the card joins it" quick app/program.cpp \
  $'    KOZETESZ(KEZ, K);\n    KIPAKLI(kHand, KEZ);' $'    KIPAKLI(kHand, KEZ);\n    KOZETESZ(KEZ, K);'
plant "no empty line after a step" quick app/program.cpp \
  $'    KartyaUn::KI(kWorst, K, KartyaUn::CRLF);\n    Runtime::out_line_end();' '    KartyaUn::KI(kWorst, K, KartyaUn::CRLF);'

# ==== The deal's record, as the tests read it =====================================================

plant "the shell's window one row short" quick tests/e2e/deal.sh \
  'i=$((${#DEAL_PAGE[@]} > rows ? ${#DEAL_PAGE[@]} - rows : 0))' \
  'i=$((${#DEAL_PAGE[@]} > rows ? ${#DEAL_PAGE[@]} - rows + 1 : 0))'
plant "the shell's page begun after its form feed's line" quick tests/e2e/deal.sh \
  "    [[ \${RECORD_LINES[\$i]} == \$'\\f'* ]] && start=\$i && break" \
  "    [[ \${RECORD_LINES[\$i]} == \$'\\f'* ]] && start=\$((i + 1)) && break"
plant "the shell's page a row short of the cursor's" tmux tests/e2e/deal.sh \
  '  echo "${#DEAL_PAGE[@]}"' '  echo "$((${#DEAL_PAGE[@]} - 1))"'
plant "a line written before taken for the sign of a new step" quick tests/e2e/deal.sh \
  '    if [ -n "$line" ] && [ -z "${before[$line]+seen}" ]; then' '    if [ -n "$line" ]; then'

# ==== The packages ================================================================================

plant "a package's directories counted as nothing in Installed-Size" packages cmake/package_members.cmake \
  $'      else()\n        math(EXPR kib "${kib} + 1")' $'      else()\n        math(EXPR kib "${kib}")'
plant "a file's size in Installed-Size rounded down" packages cmake/package_members.cmake \
  '(${CMAKE_MATCH_1} + 1023) / 1024' '${CMAKE_MATCH_1} / 1024'
plant "the -dbgsym's debug data left executable" packages cmake/package_members.cmake \
  '                          -o ( -type f -name *.debug -exec chmod 0644 {} + )
' ''
plant "a zip's members in the order the file system lists them" packages cmake/package_members.cmake \
  '                  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${SORT_PROGRAM}
' ''
plant "a zip with its packager's user and group" packages cmake/package_members.cmake \
  '${ZIP_PROGRAM} -X -q -9' '${ZIP_PROGRAM} -q -9'
plant "SHA256SUMS names the files by their build folders" packages Makefile \
  '@cd build/release && sha256sum $(notdir $(RELEASE_FILES)) >SHA256SUMS' \
  '@cd build && sha256sum $(RELEASE_FILES) >release/SHA256SUMS'
plant "the source tarball not in the release" packages Makefile \
  $' \\\n\tkartyas-$(VERSION).tar.gz\nrelease:' $'\nrelease:'
plant "the -dbgsym left with cpack's .ddeb name" packages Makefile \
  '	@cd build/package && for f in kartyas-dbgsym_*.ddeb; do mv "$$f" "$${f%.ddeb}.deb"; done
' ''
plant "the -dbgsym without its documentation link" packages cmake/package_members.cmake \
  $'      file(CREATE_LINK ${CPACK_PACKAGE_NAME} ${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym\n           SYMBOLIC)' ''
plant "the -dbgsym without its Source field" packages cmake/package_members.cmake \
  '"\\1\\2Source: ${CPACK_PACKAGE_NAME}\n"' '"\\1\\2"'
plant "libc++'s version read in the six-digit scheme only" packages cmake/sbom.cmake \
  'if(n GREATER_EQUAL 100000)' 'if(n GREATER_EQUAL 10000)'
plant "mingw-w64 GCC's version as the compiler says it" packages cmake/sbom.cmake \
  '    kartyas_upstream_version(${gcc_deb_version} gcc_version)' ''
plant "mingw-w64's version without its bugfix number" packages cmake/sbom.cmake \
  '"\\1.\\2.\\3"' '"\\1.\\2"'
plant "a component without its supplier" packages cmake/sbom.cmake \
  $'      \\"supplier\\": \\"${supplier}\\",\n      \\"downloadLocation' $'      \\"downloadLocation'
plant "a package URL with a Debian version's + left bare" packages cmake/sbom.cmake \
  '  string(REPLACE "+" "%2B" text "${text}")' ''
plant "a Debian component without its package URL" packages cmake/sbom.cmake \
  '      set(C_PURL "pkg:deb/debian/' '      set(no_purl "pkg:deb/debian/'
plant "the shared run-time's libgcc_s left out of the bill" packages cmake/sbom.cmake \
  $'    kartyas_sbom_component(libgcc_s libgcc_s ${CMAKE_CXX_COMPILER_VERSION} "${gcc_runtime}"\n                           DYNAMIC_LINK "${gnu}" FILE ${libgcc_file})' ''
plant "a packager's fortification level set back to 2" quick cmake/release_build.cmake \
  'if(packager_level LESS 2)' 'if(TRUE)'
plant "the program's folder fixed at games" quick cmake/packaging.cmake \
  'install(TARGETS kartyas RUNTIME DESTINATION ${KARTYAS_INSTALL_BINDIR})' \
  'install(TARGETS kartyas RUNTIME DESTINATION games)'
plant "the notices installed as they are, not compressed" quick cmake/packaging.cmake \
  '                ${PROJECT_BINARY_DIR}/doc/THIRD-PARTY-NOTICES.gz ${KARTYAS_SBOM}' \
  '                ${PROJECT_SOURCE_DIR}/doc/THIRD-PARTY-NOTICES ${KARTYAS_SBOM}'
plant "no unwinding tables where the compiler leaves them out" armhf CMakeLists.txt \
  '                                                 -fasynchronous-unwind-tables)' ')'
plant "ARM's division by zero reported as another arithmetic fault" armhf runtime/os/posix/os.cpp \
  '  g_handler(kDivisionByZero, at);' '  g_handler(kFloatingPointError, at);'
plant "a walk stuck at the fault not carried on from the link register" quick \
  runtime/os/posix/codeloc.cpp \
  '  const bool stuck = at + 1 >= walk.count;' '  const bool stuck = at + 1 > walk.count;'
plant "a walk that never reached the fault not carried on" quick runtime/os/posix/codeloc.cpp \
  '  while (at < walk.count && frames[at] != g_fault_pc) ++at;' \
  '  while (at < walk.count && frames[at] != g_fault_pc) ++at;
  if (at == walk.count) return walk.count;'
equivalent "a processor's link register read from another register" \
  "the link register is read only where the unwinder cannot leave the fault: under qemu on POWER, which CI does not run (tried by hand there); on amd64, arm64, armhf and s390x the walk passes the signal's frame and the C library"
plant "IBM Z's stack pointer read from the return register" s390x runtime/os/linux/linux_system.cpp \
  'return {at(m.psw.addr), m.gregs[15], at(m.gregs[14])};' \
  'return {at(m.psw.addr), m.gregs[14], at(m.gregs[14])};'
plant "the toolchain's system matched against nothing" quick CMakeLists.txt \
  '    if(KARTYAS_SYSTEM_NAME STREQUAL CMAKE_SYSTEM_NAME)' '    if(KARTYAS_SYSTEM_NAME STREQUAL "")'
plant "only Linux installs" build cmake/packaging.cmake \
  'elseif(KARTYAS_POSIX)
  # A terminal game' 'elseif(KARTYAS_SYSTEM STREQUAL "linux")
  # A terminal game'
plant "the terminal tests' watcher ends no tmux server" tmux tests/tmux.sh \
  '        tmux -S "$socket" kill-server 2>/dev/null' '        :'
plant "the terminal tests' watcher keeps no deadline" tmux tests/tmux.sh \
  '      if ((deadline > 0 && tenths == deadline * 10)); then' \
  '      if ((deadline < 0 && tenths == deadline * 10)); then'
plant "the copyright file says linked in with the shared run-time" packages cmake/packaging.cmake \
  $'  if(KARTYAS_STATIC_CXX_RUNTIME)\n    set(KARTYAS_RUNTIME_COMMENT' $'  if(TRUE)\n    set(KARTYAS_RUNTIME_COMMENT'
plant "the manual page's terminal types cut at the first" packages cmake/packaging.cmake \
  'string(REGEX MATCHALL "\"[^\"]+\"" types' 'string(REGEX MATCH "\"[^\"]+\"" types'
plant "make run builds the test suite too" packages Makefile \
  '	@cmake --build --preset $(PRESET) --target kartyas' '	@cmake --build --preset $(PRESET)'
plant "an unreachable npm registry fails make test" packages Makefile \
  '$(call optional_suite,$(NPM_PACKAGES),$(KARTYAS_REQUIRE_WEB),Web page test,' \
  '$(call optional_suite,$(NPM_PACKAGES),1,Web page test,'

if [ "$CHECK_ONLY" -eq 1 ]; then
  echo "$CAUGHT faults apply; $STALE no longer apply"
  [ "$STALE" -eq 0 ]
  exit
fi
echo "$((CAUGHT + SURVIVED)) planted: $CAUGHT caught, $SURVIVED survived; $STALE no longer apply, $LEFT_OUT left out$( ((BROKEN)) && echo "; $BROKEN suites broken")"
for s in "${SURVIVORS[@]}"; do echo "  survived: $s"; done
[ "$SURVIVED" -eq 0 ] && [ "$STALE" -eq 0 ] && [ "$BROKEN" -eq 0 ]
