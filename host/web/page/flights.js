// A played flight as something to send and to watch: replay links, made and read by the program with
// the browser's own deflate streams between its steps; the replay's bar; "Share this flight"; and the
// hall of fame of the player's best flights, each one a replay. Nothing of a link or of an imported
// file reaches the page as HTML: they are shown as text only.
'use strict';

(function () {
  const page = window.ZefPage;
  const replayBar = document.getElementById('replaybar');
  const pauseButton = document.getElementById('pause');
  const rateButtons = [...replayBar.querySelectorAll('[data-rate]')];
  const restartButton = document.getElementById('restart');
  const flyButton = document.getElementById('flyit');
  const shareButton = document.getElementById('share');
  const linkField = document.getElementById('link');
  const hallButton = document.getElementById('hallbutton');
  const hall = document.getElementById('hall');
  const hallRows = document.getElementById('hallrows');
  const hallNote = document.getElementById('hallnote');
  const hallFile = document.getElementById('hallfile');
  const kHallKey = 'zefpilot.hall';

  // --- The program's steps: each answers with text or bytes, or refuses with a message ---

  function answer(status) {
    const at = Module._ZefAnswerData();
    const bytes = HEAPU8.slice(at, at + Module._ZefAnswerSize());
    return { ok: status === 0, bytes, text: new TextDecoder().decode(bytes) };
  }
  function withText(text, f) {
    const size = lengthBytesUTF8(text) + 1;
    const at = Module._malloc(size);
    stringToUTF8(text, at, size);
    try {
      return f(at);
    } finally {
      Module._free(at);
    }
  }
  function withBytes(bytes, f) {
    const at = Module._malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, at);
    try {
      return f(at, bytes.length);
    } finally {
      Module._free(at);
    }
  }
  const sentence = (text) => text.charAt(0).toUpperCase() + text.slice(1) + (/[.!?]$/.test(text) ? '' : '.');

  async function deflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  // Inflating stops at `limit` bytes, so that a small link never grows large.
  async function inflate(bytes, limit) {
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      let read;
      try {
        read = await reader.read();
      } catch {
        throw new Error('the replay link is cut short or damaged: it holds no deflate stream');
      }
      if (read.done) break;
      size += read.value.length;
      if (size > limit) {
        reader.cancel().catch(() => {});
        throw new Error(`the replay link inflates to more than the ${limit} bytes a recording may take`);
      }
      chunks.push(read.value);
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      out.set(chunk, at);
      at += chunk.length;
    }
    return out;
  }

  // The recording's bytes that `link` carries; throws with what is wrong with the link.
  async function recordingOf(link) {
    const deflated = withText(link, (at) => answer(Module._ZefLinkDeflated(at)));
    if (!deflated.ok) throw new Error(deflated.text);
    return inflate(deflated.bytes, Module._ZefMaxRecordingBytes());
  }
  // The fragment of the link to the player's run: standing at its debriefing, or the latest ended.
  async function sharedFragment() {
    const bytes = answer(Module._ZefSharedRunBytes());
    if (!bytes.ok) throw new Error(bytes.text);
    const deflated = await deflate(bytes.bytes);
    const fragment = withBytes(deflated, (at, size) => answer(Module._ZefFragmentOf(at, size)));
    if (!fragment.ok) throw new Error(fragment.text);
    return fragment.text;
  }
  const pageAddress = () => location.href.split('#')[0];
  const isLink = (text) => /#r\d+\./.test(text);

  // --- Watching a replay ---

  let watching = null;     // the replay the page plays: its link and its recording's bytes
  let afterReplay = null;  // what follows a replay that a button left: 'restart' or 'fly'

  // Hands the recording to the program for the next start; false, with the message said, when refused.
  function handOver() {
    const taken = withBytes(watching.bytes, (at, size) => answer(Module._ZefStartReplay(at, size)));
    if (!taken.ok) page.say(sentence(taken.text));
    else watching.script = taken.text;
    return taken.ok;
  }
  function showBar() {
    replayBar.hidden = !watching;
    pauseButton.textContent = page.replay.paused ? 'Play' : 'Pause';
    for (const button of rateButtons) button.setAttribute('aria-pressed', String(Number(button.dataset.rate) === page.replay.rate));
    page.layOut();
  }
  function stopWatching() {
    watching = null;
    page.nextStart = null;
    if (isLink(location.hash)) history.replaceState(null, '', pageAddress());
    showBar();
  }

  // Reads `link` and makes it the replay that the next gesture (or `now`) starts; says what is wrong
  // with a link it refuses.
  async function openLink(link, now = false) {
    page.say('Reading the replay link\u2026');
    try {
      watching = { link, bytes: await recordingOf(link) };
    } catch (e) {
      watching = null;
      page.nextStart = null;
      page.say(sentence(e.message));
      showBar();
      return;
    }
    if (!handOver()) {
      watching = null;
      showBar();
      return;
    }
    page.nextStart = () => (handOver() ? 'replay' : null);
    page.say('A replay of a flight.');
    showBar();
    if (now) watchNow();
  }
  function watchNow() {
    if (page.replaying) {
      afterReplay = 'restart';
      page.steerReplay({ leave: true });
    } else if (watching && handOver()) {
      page.start('replay');
    }
  }

  pauseButton.addEventListener('click', () => {
    page.steerReplay({ paused: !page.replay.paused });
    showBar();
  });
  for (const button of rateButtons) {
    button.addEventListener('click', () => {
      page.steerReplay({ rate: Number(button.dataset.rate) });
      showBar();
    });
  }
  restartButton.addEventListener('click', watchNow);
  flyButton.addEventListener('click', () => {
    if (page.replaying) {
      afterReplay = 'fly';
      page.steerReplay({ leave: true });
      return;
    }
    stopWatching();
    page.start('player');
  });

  // --- Sharing ---

  let shared = '';  // the link last offered
  async function offer(link, what) {
    shared = link;
    linkField.value = link;
    linkField.hidden = false;
    page.layOut();
    try {
      if (navigator.share && page.touching) {
        await navigator.share({ title: 'ZEF Pilot', text: `Watch ${what} in ZEF Pilot`, url: link });
        page.say(`The link to ${what} is shared.`);
      } else {
        await navigator.clipboard.writeText(link);
        page.say(`The link to ${what} is copied (${link.length} characters).`);
      }
    } catch (e) {
      if (e.name === 'AbortError') return;
      linkField.select();
      page.say(`Copy the link to ${what} from the box beside the button.`);
    }
  }
  shareButton.addEventListener('click', async () => {
    try {
      if (watching) await offer(watching.link.startsWith('#') ? pageAddress() + watching.link : watching.link, 'this flight');
      else await offer(pageAddress() + await sharedFragment(), 'your flight');
    } catch (e) {
      page.say(sentence(e.message));
    }
  });

  // --- The hall of fame ---

  const hallText = () => page.load(kHallKey) ?? '';
  function today() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}`;
  }
  function button(label, onClick) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.addEventListener('click', onClick);
    return b;
  }
  function showHall() {
    const rows = JSON.parse(withText(hallText(), (at) => answer(Module._ZefHallRows(at))).text);
    hallRows.replaceChildren();
    for (const row of rows) {
      const item = document.createElement('li');
      const score = document.createElement('span');
      score.className = 'score';
      score.textContent = String(row.score);
      const who = document.createElement('div');
      who.textContent = `${row.pilot} \u201c${row.callsign}\u201d`;
      const what = document.createElement('div');
      what.textContent = `${row.rank}, ${row.date}`;
      const actions = document.createElement('div');
      actions.className = 'actions';
      actions.append(button('Watch', () => {
        if (page.state === 'running' && !page.replaying) {
          hallNote.textContent = 'Finish your flight first: a replay takes its place.';
          return;
        }
        openLink(row.link, true);
      }), button('Share', () => offer(pageAddress() + row.link, 'this flight')));
      item.append(score, ' ', who, what, actions);
      hallRows.append(item);
    }
    if (rows.length === 0) hallRows.textContent = 'No flights yet: fly one to its debriefing.';
  }
  function keepHall(text) {
    page.store(kHallKey, text);
    showHall();
  }
  async function enterLatest() {
    try {
      const fragment = await sharedFragment();
      const entered = withText(hallText(), (h) => withText(today(), (d) => withText(fragment, (l) =>
        answer(Module._ZefHallEnterLatest(h, d, l)))));
      if (!entered.ok) return;
      keepHall(entered.text);
      hallNote.textContent = 'Your flight is in the hall of fame.';
    } catch (e) {
      hallNote.textContent = sentence(e.message);
    }
  }

  hallButton.addEventListener('click', () => {
    hall.hidden = !hall.hidden;
    if (!hall.hidden) showHall();
    page.layOut();
  });
  document.getElementById('hallclose').addEventListener('click', () => {
    hall.hidden = true;
    page.layOut();
  });
  document.getElementById('hallexport').addEventListener('click', () => {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([hallText()], { type: 'text/plain' }));
    a.download = 'zefpilot-hall-of-fame.txt';
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 0);
  });
  document.getElementById('hallimport').addEventListener('click', () => hallFile.click());
  // Each imported flight is played again, headless, before it enters: a score stands only as what its
  // recording plays to.
  hallFile.addEventListener('change', async () => {
    const file = hallFile.files[0];
    hallFile.value = '';
    if (!file) return;
    const text = await file.text();
    const links = withText(text, (at) => answer(Module._ZefHallImportLinks(at)));
    if (!links.ok) {
      hallNote.textContent = sentence(links.text);
      return;
    }
    const list = links.text.split('\n').filter((l) => l);
    const refused = [];
    let admitted = 0;
    hallNote.textContent = `Checking ${list.length} flights by replaying them\u2026`;
    for (const [index, link] of list.entries()) {
      await new Promise((resolve) => setTimeout(resolve, 0));
      try {
        const bytes = await recordingOf(link);
        const admit = withText(hallText(), (h) => withText(text, (f) => withBytes(bytes, (at, size) =>
          answer(Module._ZefHallAdmit(h, f, index, at, size)))));
        if (!admit.ok) throw new Error(admit.text);
        keepHall(admit.text);
        ++admitted;
      } catch (e) {
        refused.push(sentence(e.message));
      }
    }
    hallNote.textContent = [`${admitted} of ${list.length} flights imported.`, ...refused].join('\n');
  });

  // --- The page's runs ---

  page.onBegan = (isReplay) => {
    shareButton.hidden = true;
    linkField.hidden = true;
    if (isReplay) {
      page.say('');
    } else if (watching) {
      stopWatching();
    }
    showBar();
  };
  page.onEnded = (wasReplay) => {
    const next = afterReplay;
    afterReplay = null;
    if (wasReplay && next === 'restart') {
      if (handOver()) page.start('replay');
      return;
    }
    if (wasReplay && next === 'fly') {
      stopWatching();
      page.start('player');
      return;
    }
    // A link offered at the debriefing is of the run so far: the whole run's is made anew.
    linkField.hidden = true;
    shareButton.hidden = false;
    page.layOut();
    if (wasReplay) {
      page.nextStart = null;
      showBar();
    } else {
      enterLatest();
    }
  };
  // A flight standing at its debriefing can be shared as far as it has gone.
  page.onShareable = (yes) => {
    shareButton.hidden = !yes;
    page.layOut();
  };
  page.onLoaded = () => {
    if (isLink(location.hash)) openLink(location.hash);
  };
  window.addEventListener('hashchange', () => {
    if (isLink(location.hash) && page.loaded && !page.replaying && (!watching || watching.link !== location.hash)) {
      openLink(location.hash);
    }
  });
  page.shared = () => shared;
  // The recording a link gave, as the program reads it: the same script whoever made the link.
  page.watchedScript = () => watching?.script ?? null;
  page.trace = () => {
    const traced = answer(Module._ZefLatestTrace());
    return traced.ok ? traced.text : null;
  };
})();
