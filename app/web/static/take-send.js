// Sending a kept take from the parents' page: its Standard MIDI File (the core's bytes) and its WAV (our
// mixer renders the take at 48 kHz, as it sounds: take-render.js) go to the browser's share sheet where it
// takes files, else they are downloaded. The parents' page then shows one line.

// A WAV of 32-bit float samples, interleaved stereo: the samples exactly as the mixer rendered them (the
// same layout as the desktop program's file). The file is its header and the samples as they are (every
// browser is little-endian, as the file is), so a minute of sound is not copied again on the page's thread.
export function wavFile(samples, rate, name, channels = 2) {
  const header = new ArrayBuffer(58);
  const v = new DataView(header);
  const text = (at, s) => [...s].forEach((ch, i) => v.setUint8(at + i, ch.charCodeAt(0)));
  text(0, 'RIFF');
  v.setUint32(4, 50 + samples.length * 4, true);
  text(8, 'WAVEfmt ');
  v.setUint32(16, 18, true);
  v.setUint16(20, 3, true); // IEEE float
  v.setUint16(22, channels, true);
  v.setUint32(24, rate, true);
  v.setUint32(28, rate * channels * 4, true);
  v.setUint16(32, channels * 4, true);
  v.setUint16(34, 32, true);
  v.setUint16(36, 0, true); // no extension
  text(38, 'fact');
  v.setUint32(42, 4, true);
  v.setUint32(46, samples.length / channels, true);
  text(50, 'data');
  v.setUint32(54, samples.length * 4, true);
  return new File([header, samples], name, { type: 'audio/wav' });
}

export class TakeSender {
  // core: { M, str, put }; renderer: a TakeRenderer (take-render.js).
  constructor(M, str, put, renderer) {
    this.M = M;
    this.str = str;
    this.put = put;
    this.renderer = renderer;
    this.sent = []; // what each send did, for tests: { key, how, files: [{ name, type, size }], renderMs }
  }

  // After each core step: the sends a parent asked for.
  tick() {
    for (const key of this.str(this.M._sk_take_sends()).split('\n').filter(Boolean)) {
      this.send(key).catch((e) => this.M._sk_take_not_sent(this.put(String((e && e.message) || e))));
    }
  }

  // The take's score: the core replays it in a world of its own and keeps every mixer command it makes.
  score(key) {
    const M = this.M;
    const ptr = M._sk_take_score(this.put(key));
    const n = M.HEAP32[M._sk_string_length() >> 2];
    if (!n) throw new Error('the take is gone');
    return M.HEAPF32.slice(ptr >> 2, (ptr >> 2) + n);
  }

  async send(key) {
    const M = this.M;
    const name = this.str(M._sk_take_file_name(this.put(key)));
    if (!name) throw new Error('the take is gone');
    const at = M._sk_take_midi(this.put(key));
    const midi = M.HEAPU8.slice(at, at + M.HEAP32[M._sk_string_length() >> 2]);
    const started = performance.now();
    const samples = await this.renderer.render(this.score(key));
    const renderMs = performance.now() - started;
    const files = [
      wavFile(samples, this.renderer.rate, name + '.wav'),
      new File([midi], name + '.mid', { type: 'audio/midi' }),
    ];
    let how = 'download';
    if (navigator.canShare && navigator.share && navigator.canShare({ files })) {
      try {
        await navigator.share({ files, title: name });
        how = 'share';
      } catch (e) {
        if (e && e.name === 'AbortError') {
          this.record(key, 'cancelled', files, renderMs);
          return this.M._sk_take_cancelled();
        }
        // Refused (no permission, too large for the share target): the files are downloaded instead.
      }
    }
    if (how === 'download') for (const file of files) download(file);
    this.record(key, how, files, renderMs);
    // The parents' page words the line in the toy's language.
    if (how === 'share') this.M._sk_take_shared(this.put(name));
    else this.M._sk_take_downloaded(this.put(name));
  }

  record(key, how, files, renderMs) {
    if (this.sent.length >= 100) return;
    this.sent.push({ key, how, files: files.map((f) => ({ name: f.name, type: f.type, size: f.size })), renderMs });
  }
}

function download(file) {
  const url = URL.createObjectURL(file);
  const a = document.createElement('a');
  a.href = url;
  a.download = file.name;
  a.style.display = 'none';
  document.body.appendChild(a);
  a.click();
  a.remove();
  // The browser has the file once the click is handled; the URL may go a little later.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
