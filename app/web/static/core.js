// The wasm core's boundary: the module itself, strings and lists across it, and the record layouts it
// describes (wire_format.h). Every export that returns a block leaves its length in one int the module names.
const encoder = new TextEncoder();
const decoder = new TextDecoder();
const SCRATCH_BYTES = 4096;

export class Core {
  constructor(M) {
    this.M = M;
    this.lengthSlot = M._sk_string_length() >> 2; // index of the length int in HEAP32
    this.str = this.str.bind(this);
    this.put = this.put.bind(this);
    this.wire = JSON.parse(this.str(M._sk_wire())); // the command and draw record layouts and kinds
  }

  // Length of the block the last export returned.
  length() {
    return this.M.HEAP32[this.lengthSlot];
  }

  // The text an export returned at `ptr`.
  str(ptr) {
    const n = this.length();
    return ptr ? decoder.decode(this.M.HEAPU8.subarray(ptr, ptr + n)) : '';
  }

  // Newline-separated names an export returned, without empty ones.
  lines(ptr) {
    return this.str(ptr).split('\n').filter(Boolean);
  }

  // The unsigned ints an export returned at `ptr`.
  u32s(ptr) {
    const n = this.length();
    return Array.from(this.M.HEAPU32.subarray(ptr >> 2, (ptr >> 2) + n));
  }

  // Writes `s` (cut to the scratch's size) into the core's scratch buffer; returns its length in bytes.
  put(s) {
    const bytes = encoder.encode(s).subarray(0, SCRATCH_BYTES);
    this.M.HEAPU8.set(bytes, this.M._sk_scratch());
    return bytes.length;
  }
}
