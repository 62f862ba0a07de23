// A song from a MIDI file: the parents' panel's song button opens the browser's file picker, and the file
// goes to the core's import, whose one line (added, or why not) shows in the panel either way.

// The core's reader takes no more than 4 MB: reading one byte past it is enough for it to say so, and a
// huge file is never read whole.
const READ_LIMIT = 4 * 1024 * 1024 + 1;

// core: the wasm module; put(s): writes a string into the core's scratch buffer and returns its length.
export function createSongFile({ core, put }) {
  let input = null;

  function picker() {
    if (!input) {
      input = document.createElement('input');
      input.type = 'file';
      input.accept = '.mid,.midi,.kar,audio/midi,audio/x-midi';
      input.hidden = true;
      input.addEventListener('change', () => {
        const file = input.files && input.files[0];
        input.value = ''; // the same file picked again is a new pick
        if (file) importFile(file);
      });
      document.body.append(input);
    }
    return input;
  }

  // Resolves to whether the song was added; the panel shows the import's line.
  async function importFile(file) {
    const bytes = new Uint8Array(await file.slice(0, READ_LIMIT).arrayBuffer());
    const ptr = core._malloc(Math.max(bytes.length, 1));
    try {
      core.HEAPU8.set(bytes, ptr); // read the heap after the malloc: it may have grown
      return core._sk_import_song(ptr, bytes.length, put(file.name)) === 1;
    } finally {
      core._free(ptr);
    }
  }

  return {
    // After a release: the press on the song button is a user gesture by now (a touch becomes one only at
    // its release), so the picker may open.
    tick() {
      if (core._sk_song_file_asks() > 0) picker().click();
    },
    importFile,
  };
}
