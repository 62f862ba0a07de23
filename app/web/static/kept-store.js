// The page's store of what the family keeps (a child's takes, lesson stickers, the parents' songs): one
// IndexedDB database, one object store per kind, each record the core's own bytes under the core's key. The
// core reads the records at start and makes every change; this module only carries bytes both ways. Each
// write is one transaction, so a take lands whole or not at all, and two tabs write different keys (a take's
// key is its random id), so neither loses nor doubles the other's takes.
const DB_NAME = 'starkeys';
const DB_VERSION = 1;
// The core's kinds (shell/kept_record.h) and their object stores.
export const KINDS = { 1: 'takes', 2: 'stickers', 3: 'songs' };

// Why a write was refused, as the core takes it (it words the line for the parents in the toy's language).
const NONE = 0;
const FULL = 1;
const FAILED = 2;

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

function done(tx) {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onabort = () => reject(tx.error ?? new DOMException('aborted', 'AbortError'));
    tx.onerror = (e) => e.preventDefault(); // the abort that follows reports it
  });
}

// The database, made or upgraded as needed; null where the browser keeps nothing (a private window may
// refuse IndexedDB): the toy then runs with what it makes in this visit only.
export async function openKept() {
  if (!('indexedDB' in self)) return null;
  try {
    const open = indexedDB.open(DB_NAME, DB_VERSION);
    open.onupgradeneeded = () => {
      const db = open.result;
      for (const name of Object.values(KINDS)) if (!db.objectStoreNames.contains(name)) db.createObjectStore(name);
    };
    const db = await request(open);
    // Another tab opening a newer version: step aside so its upgrade can run.
    db.onversionchange = () => db.close();
    return db;
  } catch {
    return null;
  }
}

// Every stored record of the kinds the core keeps, handed to the core one by one.
export async function loadKept(db, M) {
  if (!db) return;
  const kinds = [1, 2, 3];
  const tx = db.transaction(kinds.map((k) => KINDS[k]), 'readonly');
  const all = await Promise.all(kinds.map((k) => request(tx.objectStore(KINDS[k]).getAll())));
  kinds.forEach((kind, i) => {
    for (const value of all[i]) {
      const bytes = value instanceof ArrayBuffer ? new Uint8Array(value) : ArrayBuffer.isView(value) ? new Uint8Array(value.buffer, value.byteOffset, value.byteLength) : new Uint8Array(0);
      const at = M._sk_kept_buffer(bytes.length);
      M.HEAPU8.set(bytes, at);
      M._sk_kept_load(kind);
    }
  });
}

// The core's owed writes, decoded from sk_kept_changes: [{ kind, key, record (Uint8Array, empty: delete) }].
function owed(core) {
  const bytes = core.bytes(core.M._sk_kept_changes());
  const n = bytes.length;
  const view = new DataView(bytes.buffer);
  const out = [];
  for (let at = 0; at < n; ) {
    const kind = bytes[at];
    const keyLength = view.getUint16(at + 1, true);
    const key = new TextDecoder().decode(bytes.subarray(at + 3, at + 3 + keyLength));
    at += 3 + keyLength;
    const length = view.getUint32(at, true);
    out.push({ kind, key, record: bytes.slice(at + 4, at + 4 + length) });
    at += 4 + length;
  }
  return out;
}

// Writes what the core owes, one transaction at a time. A refused write (full, or the store gone) keeps
// what is stored, tells the core the one line for the parent, and is tried again with the next change.
export class KeptWriter {
  // core: the wasm boundary (core.js).
  constructor(db, core) {
    this.db = db;
    this.core = core;
    this.M = core.M;
    this.put = core.put; // writes a string into the core's scratch, returns its length
    this.pending = new Map(); // "kind/key" -> change, the latest of each
    this.busy = false;
    this.problem = ''; // the last refusal's name, for tests
    this.writes = 0; // transactions that completed, for tests
  }

  // Called after each core step: cheap when nothing changed.
  tick() {
    for (const c of owed(this.core)) this.pending.set(c.kind + '/' + c.key, c);
    if (!this.db || this.busy || this.pending.size === 0) return;
    const batch = [...this.pending.values()];
    this.pending.clear();
    this.busy = true;
    this.write(batch)
      .then(() => {
        this.writes++;
        this.say(NONE, '');
      })
      .catch((e) => {
        // Put back what did not land, unless a newer change of the same key came meanwhile.
        for (const c of batch) if (!this.pending.has(c.kind + '/' + c.key)) this.pending.set(c.kind + '/' + c.key, c);
        const name = String((e && e.name) || e);
        this.say(name === 'QuotaExceededError' ? FULL : FAILED, name);
      })
      .finally(() => (this.busy = false));
  }

  async write(batch) {
    const names = [...new Set(batch.map((c) => KINDS[c.kind]).filter(Boolean))];
    const tx = this.db.transaction(names, 'readwrite');
    const finished = done(tx);
    try {
      for (const c of batch) {
        const store = tx.objectStore(KINDS[c.kind]);
        if (c.record.length === 0) store.delete(c.key);
        else store.put(c.record.buffer.slice(c.record.byteOffset, c.record.byteOffset + c.record.length), c.key);
      }
    } catch (e) {
      try {
        tx.abort();
      } catch {
        // already ended
      }
      finished.catch(() => {});
      throw e;
    }
    await finished;
  }

  // `problem` is the refusal's name (QuotaExceededError...), empty once everything is kept again.
  say(kind, name) {
    if (name === this.problem) return;
    this.problem = name;
    this.M._sk_kept_problem(kind, this.put(name));
  }
}

// Asks the browser to keep this site's storage through storage pressure, once (after a parent used the
// panel: the parent's visit is the moment the site shows it matters to this family).
let persistAsked = false;
export function askPersist() {
  if (persistAsked) return;
  persistAsked = true;
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
}
