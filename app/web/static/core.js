// The wasm core's boundary: the module itself, strings and lists across it, and the record layouts it
// describes (wire_format.h). Every export that answers with a block returns its own Block: the block's
// address and its length, two ints side by side (web_main.cpp).
const encoder = new TextEncoder();
const decoder = new TextDecoder();
const SCRATCH_BYTES = 4096;

export class Core {
  constructor(M) {
    this.M = M;
    this.str = this.str.bind(this);
    this.put = this.put.bind(this);
    this.wire = JSON.parse(this.str(M._sk_wire())); // the command and draw record layouts and kinds
  }

  // [address, length] of the Block an export returned at `block`.
  block(block) {
    const at = block >> 2;
    return [this.M.HEAPU32[at], this.M.HEAP32[at + 1]];
  }

  // The text an export returned.
  str(block) {
    const [ptr, n] = this.block(block);
    return decoder.decode(this.M.HEAPU8.subarray(ptr, ptr + n));
  }

  // Newline-separated names an export returned, without empty ones.
  lines(block) {
    return this.str(block).split('\n').filter(Boolean);
  }

  // The unsigned ints an export returned.
  u32s(block) {
    const [ptr, n] = this.block(block);
    return Array.from(this.M.HEAPU32.subarray(ptr >> 2, (ptr >> 2) + n));
  }

  // A copy of the bytes an export returned.
  bytes(block) {
    const [ptr, n] = this.block(block);
    return this.M.HEAPU8.slice(ptr, ptr + n);
  }

  // A copy of the floats an export returned, `per` floats for each one its length counts.
  floats(block, per = 1) {
    const [ptr, n] = this.block(block);
    return this.M.HEAPF32.slice(ptr >> 2, (ptr >> 2) + n * per);
  }

  // Writes `s` (cut to the scratch's size) into the core's scratch buffer; returns its length in bytes.
  put(s) {
    const bytes = encoder.encode(s).subarray(0, SCRATCH_BYTES);
    this.M.HEAPU8.set(bytes, this.M._sk_scratch());
    return bytes.length;
  }
}
