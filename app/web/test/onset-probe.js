// The measuring script's onset probe: an AudioWorklet that every page's output passes through on its way to
// the destination. Once armed, it reports the first sample whose level rises above the silence threshold,
// with the wall clock at the render call that produced it; it also says when the output has gone quiet.
const THRESHOLD = 1e-4; // about -80 dBFS
const QUIET_QUANTA = 8; // this many quiet quanta in a row count as silence

class OnsetProbe extends AudioWorkletProcessor {
  constructor() {
    super();
    this.armed = null;
    this.quietRun = 0;
    this.quiet = false;
    this.port.onmessage = (e) => {
      if (e.data.t === 'arm') this.armed = e.data.id;
    };
  }

  process(inputs, outputs) {
    const input = inputs[0];
    const output = outputs[0];
    let first = -1;
    for (let c = 0; c < output.length; c++) {
      const src = input[c] || input[0];
      if (!src) {
        output[c].fill(0);
        continue;
      }
      output[c].set(src);
      if (first !== 0) {
        for (let i = 0; i < src.length && (first < 0 || i < first); i++) {
          if (Math.abs(src[i]) > THRESHOLD) {
            first = i;
            break;
          }
        }
      }
    }
    if (first >= 0 && this.armed !== null) {
      this.port.postMessage({ t: 'onset', id: this.armed, date: Date.now(), frame: currentFrame + first, offset: first });
      this.armed = null;
    }
    this.quietRun = first < 0 ? this.quietRun + 1 : 0;
    const quiet = this.quietRun >= QUIET_QUANTA;
    if (quiet !== this.quiet) {
      this.quiet = quiet;
      this.port.postMessage({ t: 'quiet', quiet });
    }
    return true;
  }
}

registerProcessor('onset-probe', OnsetProbe);
