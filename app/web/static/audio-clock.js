// The core's audio clock: frames at the bank's rate that only ever go forward, whatever the page does with
// its audio context underneath. A context's own clock starts at 0 and stands still while it is suspended;
// a context made again (a larger buffer, another rate) starts from 0 once more. Each context is anchored
// where the last one left off, plus the wall time that passed between, so scheduled notes, takes and
// "is it still playing" keep their spacing across the switch.
export class AudioClock {
  constructor(rate) {
    this.rate = rate;
    this.frames = 0; // the core's clock last read
    this.wall = null; // performance.now() of that reading
    this.ctx = null;
    this.anchor = { core: 0, time: 0 }; // the core's frame at the context's time `time` (seconds)
  }

  // The core's clock now, from `ctx` (null while there is none: the clock holds). `onAnchor` hears a new
  // context's anchor before any command is timed against it.
  read(ctx, now, onAnchor) {
    if (ctx && ctx !== this.ctx) {
      const gap = this.wall === null ? 0 : Math.max(0, now - this.wall) / 1000;
      this.anchor = { core: Math.ceil(this.frames + gap * this.rate), time: ctx.currentTime };
      this.ctx = ctx;
      onAnchor(this.anchor);
    }
    if (ctx) {
      const frames = this.anchor.core + (ctx.currentTime - this.anchor.time) * this.rate;
      this.frames = Math.max(this.frames, Math.floor(frames));
      this.wall = now;
    }
    return this.frames;
  }
}
