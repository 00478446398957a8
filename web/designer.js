// The designer page: the fields make f0.txt (and valvetrain.txt), tarvek and plovina run on them
// in memory on every change, and the page shows and offers exactly the files they wrote.
'use strict';

(function () {
  // The eight numbers of f0.txt's second line, in their order.
  const PARAMETERS = [
    { name: 'PHI0', unit: 'deg', min: 0, max: 90, step: 0.5,
      meaning: 'span of the pre-cam: a quarter-cosine ramp from 0 to H0' },
    { name: 'PHI1', unit: 'deg', min: 0, max: 120, step: 0.5,
      meaning: 'span of the 1st main division: a straight line plus a half sine' },
    { name: 'PHI2', unit: 'deg', min: 0, max: 120, step: 0.5,
      meaning: 'span of the 2nd main division: a straight line plus a quarter sine' },
    { name: 'PHI3', unit: 'deg', min: 0, max: 120, step: 0.5,
      meaning: 'span of the 3rd main division, a quartic that ends at the top of the cam' },
    { name: 'H0', unit: 'len', min: 0, max: 3, step: 0.01,
      meaning: 'pre-cam height (your length unit)' },
    { name: 'H', unit: 'len', min: 0, max: 30, step: 0.1,
      meaning: 'main-cam height: the top lies at H0 + H (your length unit)' },
    { name: 'v0E', unit: 'len/rad', min: 0, max: 5, step: 0.01,
      meaning: 'velocity at the end of the pre-cam, lift per radian; the pre-cam joins smoothly ' +
               'when v0E = H0*90/PHI0' },
    { name: 'RG', unit: 'len', min: 0, max: 60, step: 0.5,
      meaning: 'base circle radius (your length unit)' },
  ];
  const EXAMPLE = ['30', '35', '30', '45', '0.3', '9', '0.9', '18'];

  // valvetrain.txt, read by plovina when it lies beside f0.txt: "name = value" lines. The
  // values start as a direct-acting bucket tappet on a steel cam at two speeds; an empty field
  // leaves its line out, and plovina takes its default.
  const VALVETRAIN = [
    { name: 'unit', value: 'mm', choices: ['mm', 'in'], meaning: 'the length unit of f0.txt and of the lengths here' },
    { name: 'rocker_ratio', value: '1', meaning: 'valve lift per tappet lift; 1 for a direct-acting bucket' },
    { name: 'lash', value: '0.2', unit: 'len', meaning: 'valve lash, at the valve' },
    { name: 'moving_mass', value: '0.107', unit: 'kg', meaning: 'effective moving mass at the valve' },
    { name: 'spring_preload', value: '250', unit: 'N', meaning: 'spring force with the valve closed' },
    { name: 'spring_rate', value: '30', unit: 'N/len', meaning: 'spring force per length unit of compression' },
    { name: 'rpm', value: '3000, 6000', unit: '1/min', meaning: 'engine speeds, comma-separated (the cam turns at half of it)' },
    { name: 'lobe_width', value: '12', unit: 'len', meaning: 'lobe width in contact with the tappet, for the Hertz stress' },
    { name: 'allowable_stress', value: '1000', unit: 'MPa', meaning: 'contact stress limit' },
    { name: 'max_lift_angle', value: '110', unit: 'deg', meaning: 'crank angle of full valve lift after top dead centre' },
    { name: 'cam_modulus', value: '210000', unit: 'MPa', meaning: "Young's modulus of the cam" },
    { name: 'cam_poisson', value: '0.3', meaning: "Poisson's ratio of the cam" },
    { name: 'tappet_modulus', value: '210000', unit: 'MPa', meaning: "Young's modulus of the tappet" },
    { name: 'tappet_poisson', value: '0.3', meaning: "Poisson's ratio of the tappet" },
  ];

  // Longer designs are left to the programs on disk: the page stays responsive.
  const SPAN_LIMIT = 100000;
  // Inputs the page writes; every other file after a run is the programs' output.
  const INPUTS = ['f0.txt', 'valvetrain.txt'];
  const FILE_ORDER = ['f0.txt', 'valvetrain.txt', 'f1.txt', 'f2.txt', 'lift.svg', 'cam.svg',
                      'contour.csv', 'contour.dxf'];
  // tarvek reads f0.txt's parameter line into 256 bytes: 255 characters, its newline included,
  // and a NUL.
  const LINE_LIMIT = 254;

  // What the report takes from the programs' consoles, line by line.
  // Each step of tarvek's tabulation ("Pre-cam: phi=  0 Phi= 0: s0=...", "2nd cam division:
  // phi= 66,Phi= 1: ..."): its radii of curvature follow the last one, up to a blank line.
  const TARVEK_STEP = /Phi=/;
  // A run that tarvek stops ends with the reason ("...f0.txt holds only 3 of 8 parameters -
  // Stop!") below the echo of the parameters: the report shows the last echo line and the reason.
  const TARVEK_STOP_LINES = 2;
  // plovina's banner: its title in English and in German, and the row of stars.
  const PLOVINA_BANNER_LINES = 3;
  // plovina names every file it wrote: "written: lift.svg" ("geschrieben: lift.svg").
  const namesWrittenFile = (line, name) => line.endsWith(': ' + name);
  // A warning ("WARNING: ...", "WARNUNG: ...") or a note or stop ("...not written: ...").
  const WARNING = /^(WARN|\.\.\.)/;

  const $ = (id) => document.getElementById(id);
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');
  let programs = null;  // the compiled programs, once loaded
  let lastGood = null;  // the files of the last complete design
  const timing = { check: 0, run: 0, collect: 0, draw: 0, total: 0, runs: 0 };
  const fields = [];
  const settings = [];

  function element(tag, attributes, text) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attributes || {})) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // ---- the fields --------------------------------------------------------------------------

  function buildFields() {
    const box = $('parameters');
    PARAMETERS.forEach((p, i) => {
      const row = element('div', { class: 'parameter' });
      const tip = `${p.name}: ${p.meaning} [${p.unit}]`;
      const label = element('label', { for: 'p-' + p.name, title: tip }, p.name);
      const input = element('input', { type: 'text', id: 'p-' + p.name, name: p.name,
                                       inputmode: 'decimal', spellcheck: 'false',
                                       autocomplete: 'off', title: tip });
      const slider = element('input', { type: 'range', id: 's-' + p.name, min: p.min, max: p.max,
                                        step: p.step, title: tip, 'aria-label': p.name });
      const unit = element('span', { class: 'unit', title: tip }, p.unit);
      const message = element('div', { class: 'message', id: 'm-' + p.name });
      message.hidden = true;
      input.addEventListener('input', () => { syncSlider(i); update(); });
      slider.addEventListener('input', () => { input.value = slider.value; update(); });
      row.append(label, input, slider, unit, message);
      box.append(row);
      fields.push({ input, slider, message, parameter: p });
    });
    const vt = $('valvetrain');
    for (const s of VALVETRAIN) {
      const row = element('div', { class: 'setting' });
      const tip = `${s.name}: ${s.meaning}`;
      const label = element('label', { for: 'v-' + s.name, title: tip }, s.name);
      let input;
      if (s.choices) {
        input = element('select', { id: 'v-' + s.name, title: tip });
        for (const c of s.choices) input.append(element('option', { value: c }, c));
      } else {
        input = element('input', { type: 'text', id: 'v-' + s.name, spellcheck: 'false',
                                   autocomplete: 'off', title: tip });
      }
      input.value = s.value;
      input.addEventListener('input', update);
      row.append(label, input, element('span', { class: 'unit' }, s.unit || ''));
      vt.append(row);
      settings.push({ input, setting: s });
    }
    $('valvetrain-on').addEventListener('change', update);
    $('language').addEventListener('change', update);
    $('example').addEventListener('click', () => { fill(EXAMPLE, 'en'); update(); });
  }

  function syncSlider(i) {
    const f = fields[i];
    const v = Number(f.input.value.trim());
    if (f.input.value.trim() !== '' && Number.isFinite(v)) f.slider.value = String(v);
  }

  function fill(values, language) {
    fields.forEach((f, i) => { f.input.value = values[i] === undefined ? '' : values[i]; syncSlider(i); });
    $('language').value = language;
  }

  // ---- the programs' memory ----------------------------------------------------------------

  // Runs fn with each of `values` copied into the programs' memory, given its address: a string
  // as UTF-8, bytes as they are (both followed by a NUL), a number as that many bytes of room.
  // The copies are freed afterwards, whatever fn does.
  function withCopies(values, fn) {
    const m = programs;
    const addresses = [];
    try {
      for (const v of values) {
        if (typeof v === 'number') {
          addresses.push(m._malloc(v));  // malloc aligns it for any type
        } else if (typeof v === 'string') {
          const room = 3 * v.length + 1;  // UTF-8 takes at most three bytes per UTF-16 unit
          const at = m._malloc(room);
          addresses.push(at);
          m.HEAPU8[at + encoder.encodeInto(v, m.HEAPU8.subarray(at, at + room - 1)).written] = 0;
        } else {
          const at = m._malloc(v.length + 1);
          addresses.push(at);
          m.HEAPU8.set(v, at);
          m.HEAPU8[at + v.length] = 0;
        }
      }
      return fn(...addresses);
    } finally {
      for (const at of addresses) m._free(at);
    }
  }

  // A copy of the programs' `size` bytes at `at`; without a size, of the NUL-terminated text
  // there, without its NUL.
  function copyOut(at, size) {
    const heap = programs.HEAPU8;
    return heap.slice(at, size === undefined ? heap.indexOf(0, at) : at + size);
  }

  // ---- reading the fields as tarvek will ---------------------------------------------------

  // How far the C library's %lf gets into `text` (the scan tarvek reads f0.txt with).
  function scan(text) {
    return withCopies([text, 8], (at, valueAt) => {
      const taken = programs._designer_scan(at, valueAt);
      return { taken, value: new Float64Array(copyOut(valueAt, 8).buffer)[0] };
    });
  }

  // tarvek's own read of an f0.txt: the numbers its parameter line gives, the line, the language.
  function readParameterFile(bytes) {
    const read = withCopies([bytes], (at) => programs._designer_read_f0(at, bytes.length));
    return { read, line: decoder.decode(copyOut(programs._designer_f0_line())),
             german: programs._designer_f0_german() === 1 };
  }

  // Checks every field; returns the eight texts and the problems.
  function readFields() {
    const texts = [], values = [], problems = [];
    fields.forEach((f, i) => {
      const name = f.parameter.name;
      const text = f.input.value.trim();
      texts.push(text);
      let why = null;
      if (text === '') {
        why = 'is empty, and the numbers after it would move up one place';
      } else if (/\s/.test(text)) {
        why = 'holds a blank: one number per field';
      } else {
        const s = scan(text);
        values.push(s.value);
        const length = encoder.encode(text).length;
        if (s.taken === 0) {
          why = `"${text}" is not a number: %lf reads nothing from it`;
        } else if (s.taken < length) {
          const rest = decoder.decode(encoder.encode(text).slice(s.taken));
          why = `%lf reads "${text.slice(0, text.length - rest.length)}" and stops at "${rest[0]}"` +
                (rest[0] === ',' ? ' (the decimal separator is a point)' : '');
        }
      }
      if (why !== null) problems.push({ index: i, text: `${name} ${why}` });
    });
    const line = texts.join(' ');
    const f0 = f0Text(line);
    // How many numbers tarvek itself reads from the file these fields make.
    const read = readParameterFile(encoder.encode(f0)).read;
    if (problems.length === 0 && (read < 8 || encoder.encode(line).length > LINE_LIMIT)) {
      problems.push({ index: -1, text: 'the parameter line is longer than the 255 characters tarvek reads' });
    }
    if (problems.length === 0) {
      const total = values.slice(0, 4).reduce((sum, v) => sum + (Number.isFinite(v) && v > 0 ? v : 0), 0);
      if (total > SPAN_LIMIT) {
        problems.push({ index: -1, text: `the spans total ${total} degrees, more than the ${SPAN_LIMIT} ` +
                                         'this page draws live; run tarvek and plovina on that f0.txt' });
      }
    }
    return { texts, f0, problems, read };
  }

  // Changes to the page only where something changed: every write costs style and layout.
  function setText(e, text) { if (e.textContent !== text) e.textContent = text; }
  function setHidden(e, hidden) { if (e.hidden !== hidden) e.hidden = hidden; }

  function showProblems(reading) {
    fields.forEach((f, i) => {
      const p = reading.problems.find((q) => q.index === i);
      if (f.input.classList.contains('bad') !== !!p) {
        f.input.classList.toggle('bad', !!p);
        f.input.setAttribute('aria-invalid', p ? 'true' : 'false');
      }
      setHidden(f.message, !p);
      setText(f.message, p ? p.text : '');
    });
    const box = $('problem');
    const count = reading.read < 8 ? `: tarvek would read only ${reading.read} of 8 parameters and stop` : '';
    const text = reading.problems.length === 0 ? '' : reading.problems.map((p) => p.text).join('; ') + count + '.';
    setText(box, text);
    setHidden(box, text === '');
  }

  // ---- the files ---------------------------------------------------------------------------

  function f0Text(line) {
    return ($('language').value === 'de' ? 'GERMAN' : 'ENGLISH') + '\n' + line + '\n';
  }

  function valvetrainOn() { return $('valvetrain-on').checked; }

  function valvetrainText() {
    return settings.filter((s) => s.input.value.trim() !== '')
      .map((s) => `${s.setting.name} = ${s.input.value.trim()}\n`).join('');
  }

  // One run of both programs on `inputs` (name -> text); returns their consoles, statuses and
  // every file afterwards (name -> bytes).
  function runPrograms(inputs) {
    const m = programs;
    m._designer_clear();
    for (const [name, text] of Object.entries(inputs)) {
      const bytes = encoder.encode(text);
      withCopies([name, bytes], (nameAt, dataAt) => m._designer_put(nameAt, dataAt, bytes.length));
    }
    const start = performance.now();
    m._designer_run();
    const runTime = performance.now() - start;
    const result = { status: [m._designer_status(0), m._designer_status(1)], console: [], files: new Map(), runTime };
    for (const p of [0, 1]) result.console.push(decoder.decode(copyOut(m._designer_console(p), m._designer_console_size(p))));
    const count = m._designer_file_count();
    for (let i = 0; i < count; ++i) {
      result.files.set(decoder.decode(copyOut(m._designer_file_name(i))),
                       copyOut(m._designer_file_data(i), m._designer_file_size(i)));
    }
    return result;
  }

  function orderedNames(files) {
    const known = FILE_ORDER.filter((n) => files.has(n));
    const others = [...files.keys()].filter((n) => !FILE_ORDER.includes(n)).sort();
    return known.concat(others);
  }

  // ---- showing a run -----------------------------------------------------------------------

  function linesOf(text) { return text.split('\n').filter((l, i, all) => i < all.length - 1 || l !== ''); }

  // What the designer reads first: tarvek's radii (the lines after its last step), and plovina's
  // report without its banner and the lines naming the files it wrote.
  function reportLines(result) {
    const lines = [];
    const tarvek = linesOf(result.console[0]);
    if (result.status[0] !== 0) return tarvek.slice(-TARVEK_STOP_LINES).filter((l) => l !== '');
    let last = -1;
    tarvek.forEach((l, i) => { if (TARVEK_STEP.test(l)) last = i; });
    for (let i = last + 1; i < tarvek.length; ++i) {
      if (tarvek[i] === '' && lines.length > 0) break;
      if (tarvek[i] !== '') lines.push(tarvek[i]);
    }
    // Blank lines of plovina's report keep its groups apart (an empty entry).
    const names = [...result.files.keys()];
    const plovina = linesOf(result.console[1]).slice(PLOVINA_BANNER_LINES);
    for (const l of plovina) {
      if (names.some((n) => namesWrittenFile(l, n))) continue;
      if (l === '' && (lines.length === 0 || lines[lines.length - 1] === '')) continue;
      lines.push(l);
    }
    while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
    return lines;
  }

  function showRun(result) {
    const report = $('report');
    const lines = reportLines(result);
    lines.forEach((l, i) => {
      let li = report.children[i];
      if (!li) report.append(li = element('li'));
      setText(li, l);
      const warning = WARNING.test(l);
      if (li.classList.contains('warning') !== warning) li.classList.toggle('warning', warning);
    });
    while (report.children.length > lines.length) report.lastChild.remove();
    const ok = result.status[0] === 0 && result.status[1] === 0;
    setText($('status'), ok ? '' : `(tarvek status ${result.status[0]}, plovina status ${result.status[1]})`);

    // Every picture the programs drew, their own SVG inline.
    const box = $('pictures');
    const names = orderedNames(result.files).filter((n) => n.endsWith('.svg'));
    for (const figure of [...box.children]) if (!names.includes(figure.dataset.name)) figure.remove();
    names.forEach((name, i) => {
      let figure = box.children[i];
      if (!figure || figure.dataset.name !== name) {
        figure = [...box.children].find((f) => f.dataset.name === name);
        if (!figure) {
          figure = element('figure', { 'data-name': name });
          figure.append(element('div', { class: 'picture' }), element('figcaption', {}, name));
        }
        box.insertBefore(figure, box.children[i] || null);
      }
      showPicture(figure.firstChild, decoder.decode(result.files.get(name)));
    });

    const downloads = $('downloads');
    const offered = orderedNames(result.files);
    if ([...downloads.children].map((li) => li.dataset.name).join('/') !== offered.join('/')) {
      downloads.replaceChildren(...offered.map((name) => {
        const li = element('li', { 'data-name': name });
        const a = element('a', { href: '#', download: name, 'data-name': name }, name);
        li.append(a, ' ', element('span', { class: 'size' }));
        return li;
      }));
    }
    for (const li of downloads.children) setText(li.lastChild, `${result.files.get(li.dataset.name).length} B`);
    showConsole();
  }

  // Shows an SVG text in `box`. A redraw changes only the elements and attributes that differ
  // from the picture shown, so that the browser lays out again only what moved.
  const shownSvg = new WeakMap();
  function showPicture(box, text) {
    if (shownSvg.get(box) === text) return;
    shownSvg.set(box, text);
    // The HTML parser reads SVG as well as the XML parser does, in half the time; a template
    // keeps the new nodes inert until they are needed.
    const parsed = document.createElement('template');
    parsed.innerHTML = text.replace(/^<\?xml[^>]*\?>\s*/, '');
    const fresh = parsed.content.firstElementChild;
    const shown = box.firstElementChild;
    if (!fresh || fresh.nodeName !== 'svg') {
      box.replaceChildren(parsed.content);
      return;
    }
    // The box takes its shape from the picture, so that nothing around it moves.
    const ratio = `${fresh.getAttribute('width')} / ${fresh.getAttribute('height')}`;
    if (box.style.aspectRatio !== ratio) box.style.aspectRatio = ratio;
    if (shown && shown.nodeName === 'svg') patchNode(shown, fresh);
    else box.replaceChildren(fresh);
  }

  function sameAttributeNames(a, b) {
    if (a.attributes.length !== b.attributes.length) return false;
    for (let i = 0; i < a.attributes.length; ++i) {
      if (a.attributes[i].name !== b.attributes[i].name) return false;
    }
    return true;
  }

  // Makes `shown` equal to `fresh`: the same nodes, attributes in the same order, the same text.
  function patchNode(shown, fresh) {
    if (shown.nodeType !== fresh.nodeType || shown.nodeName !== fresh.nodeName ||
        (fresh.nodeType === Node.ELEMENT_NODE && !sameAttributeNames(shown, fresh))) {
      shown.replaceWith(fresh.cloneNode(true));
      return;
    }
    if (fresh.nodeType !== Node.ELEMENT_NODE) {
      if (shown.nodeValue !== fresh.nodeValue) shown.nodeValue = fresh.nodeValue;
      return;
    }
    for (const a of fresh.attributes) {
      if (shown.getAttribute(a.name) !== a.value) shown.setAttribute(a.name, a.value);
    }
    const have = shown.childNodes, want = fresh.childNodes;
    for (let i = 0; i < want.length; ++i) {
      if (i < have.length) patchNode(have[i], want[i]);
      else shown.append(want[i].cloneNode(true));
    }
    while (have.length > want.length) shown.lastChild.remove();
  }

  function showConsole() {
    if (!$('console-group').open || !lastGood) return;
    $('console').textContent = '$ tarvek\n' + lastGood.console[0] + '\n$ plovina\n' + lastGood.console[1];
  }

  // A download is made when it is clicked, from the bytes the programs wrote.
  let downloadUrl = null;
  function prepareDownload(event) {
    const a = event.target.closest('a[data-name]');
    if (!a || !lastGood) return;
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    const name = a.dataset.name;
    const type = name.endsWith('.svg') ? 'image/svg+xml' : 'application/octet-stream';
    downloadUrl = URL.createObjectURL(new Blob([lastGood.files.get(name)], { type }));
    a.href = downloadUrl;
  }

  function setStale(stale) {
    setHidden($('stale'), !stale || !lastGood);
    for (const id of ['pictures', 'downloads', 'report']) {
      if ($(id).classList.contains('stale') !== stale) $(id).classList.toggle('stale', stale);
    }
  }

  // ---- the link ----------------------------------------------------------------------------

  function stateHash(reading) {
    const q = new URLSearchParams();
    q.set('lang', $('language').value);
    PARAMETERS.forEach((p, i) => q.set(p.name, reading.texts[i]));
    if (valvetrainOn()) {
      q.set('valvetrain', '1');
      for (const s of settings) q.set(s.setting.name, s.input.value.trim());
    }
    return '#' + q.toString();
  }

  function restoreFromHash() {
    const q = new URLSearchParams(location.hash.slice(1));
    if (!PARAMETERS.some((p) => q.has(p.name))) return false;
    fill(PARAMETERS.map((p) => q.get(p.name) || ''), q.get('lang') === 'de' ? 'de' : 'en');
    if (q.get('valvetrain') === '1') {
      $('valvetrain-on').checked = true;
      $('valvetrain-group').open = true;
      for (const s of settings) if (q.has(s.setting.name)) s.input.value = q.get(s.setting.name);
    }
    return true;
  }

  // The address bar follows the design once the typing pauses: browsers take a replaceState
  // slowly and ignore it when it comes hundreds of times a second, as it does from a slider.
  let hashTimer = 0;
  function saveHash(hash) {
    if ($('share').getAttribute('href') !== hash) $('share').setAttribute('href', hash);
    clearTimeout(hashTimer);
    if (location.hash === hash) return;
    hashTimer = setTimeout(() => {
      try {
        history.replaceState(null, '', hash);
      } catch (e) {
        location.replace(hash);
      }
    }, 200);
  }

  // ---- the update on every change ----------------------------------------------------------

  function update() {
    if (!programs) return;
    const start = performance.now();
    if ($('valvetrain-group').classList.contains('on') !== valvetrainOn()) $('valvetrain-group').classList.toggle('on');
    const reading = readFields();
    showProblems(reading);
    saveHash(stateHash(reading));
    if (reading.problems.length > 0) {
      setStale(true);
      return;
    }
    const inputs = { 'f0.txt': reading.f0 };
    if (valvetrainOn()) inputs['valvetrain.txt'] = valvetrainText();
    const before = performance.now();
    const result = runPrograms(inputs);
    const collected = performance.now();
    lastGood = result;
    showRun(result);
    setStale(false);
    const end = performance.now();
    timing.check = before - start;
    timing.run = result.runTime;
    timing.collect = collected - before - result.runTime;
    timing.draw = end - collected;
    timing.total = end - start;
    timing.runs += 1;
    document.body.dataset.runs = String(timing.runs);
  }

  // ---- loading an f0.txt -------------------------------------------------------------------

  // The fields from an f0.txt as tarvek reads it: its language, and its parameter line split
  // where %lf skips white space.
  function loadParameterFile(bytes) {
    if (!programs) return;
    const file = readParameterFile(bytes);
    const tokens = file.line.split(/[ \t\n\v\f\r]+/).filter((t) => t !== '');
    fill(tokens.slice(0, 8), file.german ? 'de' : 'en');
    update();
  }

  function loadFile(file) {
    if (!file) return;
    file.arrayBuffer().then((buffer) => loadParameterFile(new Uint8Array(buffer)));
  }

  function setUpLoading() {
    $('load').addEventListener('change', (e) => { loadFile(e.target.files[0]); e.target.value = ''; });
    let depth = 0;
    const hint = $('drop-hint');
    document.addEventListener('dragenter', (e) => { e.preventDefault(); depth += 1; hint.hidden = false; });
    document.addEventListener('dragleave', () => { depth -= 1; if (depth <= 0) { depth = 0; hint.hidden = true; } });
    document.addEventListener('dragover', (e) => e.preventDefault());
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      depth = 0;
      hint.hidden = true;
      loadFile(e.dataTransfer.files[0]);
    });
  }

  // ---- start -------------------------------------------------------------------------------

  buildFields();
  setUpLoading();
  $('downloads').addEventListener('click', prepareDownload);
  $('console-group').addEventListener('toggle', showConsole);
  if (!restoreFromHash()) fill(EXAMPLE, 'en');
  window.addEventListener('hashchange', () => { if (restoreFromHash()) update(); });

  // For the browser tests and the benchmark.
  window.tarvekDesigner = {
    update,
    timing,
    runPrograms: (inputs) => runPrograms(inputs),
    lastFiles: () => (lastGood ? lastGood.files : null),
    loadParameterFile,
  };

  createDesigner().then((m) => {
    programs = m;
    update();
    document.body.dataset.ready = '1';
  });
})();
